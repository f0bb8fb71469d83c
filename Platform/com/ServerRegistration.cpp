/*
 * Writes and removes the classes-root keys of an in-process server from its ServerDescription: its
 * AppID, the ProgIDs and CLSID key of each class, and the type library with each interface.
 * Registration runs as one ChangeTogether batch, while unregistration deletes tree by tree and
 * stops at the first failed step. ServerClassObject creates a class factory for a CLSID listed in
 * the description. Every step goes through Attempt, which turns exceptions into HRESULTs.
 */
#include "Platform/com/ServerRegistration.h"

#include "Platform/com/ClassesRoot.h"

#include <exception>
#include <filesystem>

namespace platform::com {

namespace {

std::string Braced(const GUID& guid) {
  char text[39];
  FormatGuid(guid, text);
  return text;
}

std::string Description(const ServerClass& entry) { return std::string(entry.name) + " Class"; }
// For server "S" and class "C" this gives "S.C", which RegisterClass extends to the versioned
// "S.C.1".
std::string ProgId(const ServerDescription& server, const ServerClass& entry) {
  return std::string(server.name) + "." + entry.name;
}

void RegisterAppId(const ServerDescription& server) {
  const std::string appId = Braced(*server.appId);
  classes_root::WriteString("AppID\\" + appId, "", server.name);
  // A second key, the server name plus ".DLL", points back to the AppID.
  classes_root::WriteString("AppID\\" + std::string(server.name) + ".DLL", "AppID", appId);
}

void RegisterClass(const ServerDescription& server, const ServerClass& entry,
                   const std::string& modulePath) {
  const std::string clsid = Braced(*entry.clsid);
  const std::string text = Description(entry);
  const std::string independent = ProgId(server, entry);
  const std::string versioned = independent + ".1";

  classes_root::WriteString(versioned, "", text);
  classes_root::WriteString(versioned + "\\CLSID", "", clsid);
  classes_root::WriteString(independent, "", text);
  classes_root::WriteString(independent + "\\CLSID", "", clsid);
  classes_root::WriteString(independent + "\\CurVer", "", versioned);

  const std::string classKey = "CLSID\\" + clsid;
  // The CLSID key is cleared first so subkeys from an earlier registration do not survive; the
  // ProgID keys are only overwritten.
  classes_root::DeleteTree(classKey);
  classes_root::WriteString(classKey, "", text);
  classes_root::WriteString(classKey, "AppID", Braced(*server.appId));
  classes_root::WriteString(classKey + "\\ProgID", "", versioned);
  classes_root::WriteString(classKey + "\\VersionIndependentProgID", "", independent);
  classes_root::CreateKey(classKey + "\\Programmable");
  classes_root::WriteString(classKey + "\\InprocServer32", "", modulePath);
  classes_root::WriteString(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  classes_root::WriteString(classKey + "\\TypeLib", "", Braced(*server.libraryId));
}

void RegisterTypeLibrary(const ServerDescription& server, const std::string& modulePath) {
  const std::string libraryId = Braced(*server.libraryId);
  const std::string versionKey = "TypeLib\\" + libraryId + "\\1.0";
  classes_root::WriteString(versionKey, "", server.libraryHelp);
  classes_root::WriteString(versionKey + "\\FLAGS", "", "0");
  // The library path is written under the platform key "linux64" of locale 0, and HELPDIR is the
  // directory holding the module.
  classes_root::WriteString(versionKey + "\\0\\linux64", "", modulePath);
  classes_root::WriteString(versionKey + "\\HELPDIR", "",
                            std::filesystem::path(modulePath).parent_path().string());
  const std::string proxyStub = Braced(CLSID_PSOAInterface);
  for (const ServerInterface& entry : server.interfaces) {
    const std::string key = "Interface\\" + Braced(*entry.iid);
    classes_root::WriteString(key, "", entry.name);
    // Every interface of the server gets the same proxy/stub class, under both ProxyStubClsid
    // keys.
    classes_root::WriteString(key + "\\ProxyStubClsid", "", proxyStub);
    classes_root::WriteString(key + "\\ProxyStubClsid32", "", proxyStub);
    classes_root::WriteString(key + "\\TypeLib", "", libraryId);
    classes_root::WriteString(key + "\\TypeLib", "Version", "1.0");
  }
}

void UnregisterClass(const ServerDescription& server, const ServerClass& entry) {
  const std::string independent = ProgId(server, entry);
  classes_root::DeleteTree(independent + ".1");
  classes_root::DeleteTree(independent);
  classes_root::DeleteTree("CLSID\\" + Braced(*entry.clsid));
}

void UnregisterTypeLibrary(const ServerDescription& server) {
  classes_root::DeleteTree("TypeLib\\" + Braced(*server.libraryId));
  for (const ServerInterface& entry : server.interfaces)
    classes_root::DeleteTree("Interface\\" + Braced(*entry.iid));
}

void UnregisterAppId(const ServerDescription& server) {
  classes_root::DeleteTree("AppID\\" + Braced(*server.appId));
  classes_root::DeleteTree("AppID\\" + std::string(server.name) + ".DLL");
}

template <class Step>
HRESULT Attempt(Step&& step) noexcept {
  try {
    step();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return REGDB_E_WRITEREGDB;
  }
}

}  // namespace

HRESULT RegisterServer(const ServerDescription& server, const std::string& modulePath) noexcept {
  // One hive write for the whole server, not one per value: each write syncs the disk, and the
  // wizard registers its servers at every start.
  return Attempt([&] {
    classes_root::ChangeTogether([&] {
      RegisterAppId(server);
      for (const ServerClass& entry : server.classes) RegisterClass(server, entry, modulePath);
      RegisterTypeLibrary(server, modulePath);
    });
  });
}

HRESULT UnregisterServer(const ServerDescription& server) noexcept {
  // Classes go first, then the type library and the AppID; each is its own attempt, and the first
  // failure ends the run with later keys left in place.
  for (const ServerClass& entry : server.classes) {
    HRESULT hr = Attempt([&] { UnregisterClass(server, entry); });
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = Attempt([&] { UnregisterTypeLibrary(server); });
  if (FAILED(hr)) return hr;
  return Attempt([&] { UnregisterAppId(server); });
}

HRESULT ServerClassObject(const ServerDescription& server, const CLSID& clsid, const IID& iid,
                          void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ServerClass& entry : server.classes) {
    if (*entry.clsid == clsid) {
      // Each request builds a new factory; with a duplicate CLSID in the description the first
      // entry wins.
      ClassFactory* factory = ClassFactory::Create(entry.create);
      if (!factory) return E_OUTOFMEMORY;
      HRESULT hr = factory->QueryInterface(iid, object);
      // The reference from Create is dropped after QueryInterface, so the caller's reference is
      // the one left when the query succeeds.
      factory->Release();
      return hr;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace platform::com
