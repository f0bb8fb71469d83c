/*
 * Finds the path of the binary holding this code by calling dladdr on one of its own functions,
 * and switches the calling thread to the "C" locale for a scope.
 */
#include "Platform/com/ServerModule.h"

#include <dlfcn.h>
#include <locale.h>

#include <climits>
#include <cstdlib>

namespace platform::com {

std::string ThisModulePath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ThisModulePath), &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  if (!realpath(info.dli_fname, resolved)) return {};
  return resolved;
}

CLocaleScope::CLocaleScope()
    : system_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))),
      previous_(LC_GLOBAL_LOCALE) {
  // If newlocale fails, nothing changes and the destructor skips restoring.
  if (system_) previous_ = uselocale(static_cast<locale_t>(system_));
}

CLocaleScope::~CLocaleScope() {
  if (system_) {
    uselocale(static_cast<locale_t>(previous_));
    freelocale(static_cast<locale_t>(system_));
  }
}

}  // namespace platform::com
