#pragma once
// What an in-process server writes into HKEY_CLASSES_ROOT when it registers, and removes when it
// unregisters. A server describes itself once; its exports call these functions.

#include "Platform/com/ComObject.h"

#include <cstddef>
#include <span>
#include <string>

namespace platform::com {

struct ServerClass {
  const CLSID* clsid;
  const char* name;  // "OvTelnetE": ProgIDs <server>.<name> and <server>.<name>.1
  ObjectCreator create;
};

struct ServerInterface {
  const IID* iid;
  const char* name;  // "IOvTelnetE"
};

struct ServerDescription {
  const char* name;  // "Kestrum": ProgID prefix, AppID name, "<name>.DLL"
  const GUID* appId;
  const GUID* libraryId;
  const char* libraryHelp;  // "Kestrum 1.0 Type Library"
  std::span<const ServerClass> classes;
  std::span<const ServerInterface> interfaces;
};

// Writes the AppID entries first, then every class (ProgIDs with and without the version
// suffix, CurVer, the class key with InprocServer32 = `modulePath`), then the type library keys.
// Returns S_OK or the first failure (SELFREG_E_CLASS-style codes are not used: REGDB_E_WRITEREGDB).
HRESULT RegisterServer(const ServerDescription& server, const std::string& modulePath) noexcept;
// Removes what registerServer wrote (classes, type library, then AppID); the CLSID, AppID,
// TypeLib and Interface parent keys stay.
HRESULT UnregisterServer(const ServerDescription& server) noexcept;

// The class object for `clsid` from a server's class list (CLASS_E_CLASSNOTAVAILABLE when the
// server has no such class).
HRESULT ServerClassObject(const ServerDescription& server, const CLSID& clsid, const IID& iid,
                          void** object) noexcept;

}  // namespace platform::com
