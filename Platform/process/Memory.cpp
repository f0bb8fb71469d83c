/*
 * Wraps glibc's malloc_trim, keeping no padding at the heap top.
 */
#include "Platform/process/Memory.h"

#include <malloc.h>

namespace platform::process {

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace platform::process
