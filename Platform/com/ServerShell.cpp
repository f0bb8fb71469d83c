/*
 * Defines the four C exports of a component library by forwarding each to the description that
 * ComponentServer returns. DllGetClassObject looks up the class object, DllCanUnloadNow checks the
 * module lock count, and the other two register or unregister this module's own path.
 */
#include "Platform/com/ServerShell.h"

#include "Platform/com/ServerExports.h"
#include "Platform/com/ServerModule.h"

extern "C" platform::com::HRESULT DllGetClassObject(const platform::com::CLSID& clsid,
                                                    const platform::com::IID& iid, void** object) {
  return platform::com::ServerClassObject(platform::com::ComponentServer(), clsid, iid, object);
}

extern "C" platform::com::HRESULT DllCanUnloadNow() {
  // S_FALSE while any lock is counted tells the caller the library must stay loaded.
  return platform::com::ModuleLockCount() == 0 ? platform::com::S_OK : platform::com::S_FALSE;
}

extern "C" platform::com::HRESULT DllRegisterServer() {
  platform::com::CLocaleScope locale;
  try {
    const std::string path = platform::com::ThisModulePath();
    // Without a module path there is nothing to write as InprocServer32, so registration stops
    // before touching the registry.
    if (path.empty()) return platform::com::E_FAIL;
    return platform::com::RegisterServer(platform::com::ComponentServer(), path);
  } catch (...) {
    // Any exception from building the path or registering is reported as E_OUTOFMEMORY instead of
    // escaping the export.
    return platform::com::E_OUTOFMEMORY;
  }
}

extern "C" platform::com::HRESULT DllUnregisterServer() {
  platform::com::CLocaleScope locale;
  return platform::com::UnregisterServer(platform::com::ComponentServer());
}
