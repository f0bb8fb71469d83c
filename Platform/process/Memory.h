#pragma once
// The process's own memory.

namespace platform::process {

// Hands the heap's free pages back to the system: after a burst of reads on worker threads (a
// parse whose document is gone) their pages stay resident in the threads' heaps until asked for.
void ReturnFreeMemory();

}  // namespace platform::process
