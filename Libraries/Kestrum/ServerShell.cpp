/*
 * Defines the four component-server exports over the description each server library supplies.
 * Class requests and the unload check go to the shared server helpers. Registration and
 * unregistration run under a C-locale scope, and registration first needs this library's resolved
 * file path.
 */
#include "Libraries/Kestrum/ServerShell.h"

#include "Platform/com/ServerExports.h"

#include <dlfcn.h>
#include <locale.h>

#include <climits>
#include <cstdlib>

namespace kestrum::server_shell {

namespace {

// Registration runs under the system default ("C") locale of the calling thread and gives the
// thread its own locale back on every path.
class SystemLocaleScope {
 public:
  // When newlocale fails, system_ stays null and the thread's locale is left untouched; uselocale
  // returns the locale that the destructor restores.
  SystemLocaleScope() : system_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (system_) previous_ = uselocale(system_);
  }
  ~SystemLocaleScope() {
    if (system_) {
      uselocale(previous_);
      freelocale(system_);
    }
  }
  SystemLocaleScope(const SystemLocaleScope&) = delete;
  SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

 private:
  locale_t system_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

}  // namespace

std::string ModulePath() {
  Dl_info info{};
  // dladdr on this function's own address names the shared object that contains it, so the path is
  // this library's and not the loading program's.
  if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  // realpath makes the name absolute and resolves links; on any failure the path is empty.
  if (!realpath(info.dli_fname, resolved)) return {};
  return resolved;
}

}  // namespace kestrum::server_shell

extern "C" platform::com::HRESULT DllGetClassObject(const platform::com::CLSID& clsid,
                                                    const platform::com::IID& iid, void** object) {
  return platform::com::ServerClassObject(kestrum::server_shell::ComponentServer(), clsid, iid,
                                          object);
}

extern "C" platform::com::HRESULT DllCanUnloadNow() {
  return platform::com::ModuleLockCount() == 0 ? platform::com::S_OK : platform::com::S_FALSE;
}

extern "C" platform::com::HRESULT DllRegisterServer() {
  kestrum::server_shell::SystemLocaleScope locale;
  try {
    const std::string path = kestrum::server_shell::ModulePath();
    // Without a path nothing is registered, and E_FAIL is returned.
    if (path.empty()) return platform::com::E_FAIL;
    return platform::com::RegisterServer(kestrum::server_shell::ComponentServer(), path);
  } catch (...) {
    return platform::com::E_OUTOFMEMORY;
  }
}

extern "C" platform::com::HRESULT DllUnregisterServer() {
  kestrum::server_shell::SystemLocaleScope locale;
  return platform::com::UnregisterServer(kestrum::server_shell::ComponentServer());
}
