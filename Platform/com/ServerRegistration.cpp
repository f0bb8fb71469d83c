#include "Platform/com/ServerRegistration.h"

#include "Platform/com/ClassesRoot.h"

#include <exception>
#include <filesystem>

namespace platform::com {

namespace {

std::string braced(const GUID& guid) {
  char text[39];
  formatGuid(guid, text);
  return text;
}

std::string description(const ServerClass& entry) { return std::string(entry.name) + " Class"; }
std::string progId(const ServerDescription& server, const ServerClass& entry) {
  return std::string(server.name) + "." + entry.name;
}

void registerAppId(const ServerDescription& server) {
  const std::string appId = braced(*server.appId);
  classes_root::writeString("AppID\\" + appId, "", server.name);
  classes_root::writeString("AppID\\" + std::string(server.name) + ".DLL", "AppID", appId);
}

void registerClass(const ServerDescription& server, const ServerClass& entry,
                   const std::string& modulePath) {
  const std::string clsid = braced(*entry.clsid);
  const std::string text = description(entry);
  const std::string independent = progId(server, entry);
  const std::string versioned = independent + ".1";

  classes_root::writeString(versioned, "", text);
  classes_root::writeString(versioned + "\\CLSID", "", clsid);
  classes_root::writeString(independent, "", text);
  classes_root::writeString(independent + "\\CLSID", "", clsid);
  classes_root::writeString(independent + "\\CurVer", "", versioned);

  const std::string classKey = "CLSID\\" + clsid;
  classes_root::deleteTree(classKey);
  classes_root::writeString(classKey, "", text);
  classes_root::writeString(classKey, "AppID", braced(*server.appId));
  classes_root::writeString(classKey + "\\ProgID", "", versioned);
  classes_root::writeString(classKey + "\\VersionIndependentProgID", "", independent);
  classes_root::createKey(classKey + "\\Programmable");
  classes_root::writeString(classKey + "\\InprocServer32", "", modulePath);
  classes_root::writeString(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  classes_root::writeString(classKey + "\\TypeLib", "", braced(*server.libraryId));
}

void registerTypeLibrary(const ServerDescription& server, const std::string& modulePath) {
  const std::string libraryId = braced(*server.libraryId);
  const std::string versionKey = "TypeLib\\" + libraryId + "\\1.0";
  classes_root::writeString(versionKey, "", server.libraryHelp);
  classes_root::writeString(versionKey + "\\FLAGS", "", "0");
  classes_root::writeString(versionKey + "\\0\\linux64", "", modulePath);
  classes_root::writeString(versionKey + "\\HELPDIR", "",
                            std::filesystem::path(modulePath).parent_path().string());
  const std::string proxyStub = braced(CLSID_PSOAInterface);
  for (const ServerInterface& entry : server.interfaces) {
    const std::string key = "Interface\\" + braced(*entry.iid);
    classes_root::writeString(key, "", entry.name);
    classes_root::writeString(key + "\\ProxyStubClsid", "", proxyStub);
    classes_root::writeString(key + "\\ProxyStubClsid32", "", proxyStub);
    classes_root::writeString(key + "\\TypeLib", "", libraryId);
    classes_root::writeString(key + "\\TypeLib", "Version", "1.0");
  }
}

void unregisterClass(const ServerDescription& server, const ServerClass& entry) {
  const std::string independent = progId(server, entry);
  classes_root::deleteTree(independent + ".1");
  classes_root::deleteTree(independent);
  classes_root::deleteTree("CLSID\\" + braced(*entry.clsid));
}

void unregisterTypeLibrary(const ServerDescription& server) {
  classes_root::deleteTree("TypeLib\\" + braced(*server.libraryId));
  for (const ServerInterface& entry : server.interfaces)
    classes_root::deleteTree("Interface\\" + braced(*entry.iid));
}

void unregisterAppId(const ServerDescription& server) {
  classes_root::deleteTree("AppID\\" + braced(*server.appId));
  classes_root::deleteTree("AppID\\" + std::string(server.name) + ".DLL");
}

template <class Step>
HRESULT attempt(Step&& step) noexcept {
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

HRESULT registerServer(const ServerDescription& server, const std::string& modulePath) noexcept {
  // One hive write for the whole server, not one per value: each write syncs the disk, and the
  // wizard registers its servers at every start.
  return attempt([&] {
    classes_root::changeTogether([&] {
      registerAppId(server);
      for (const ServerClass& entry : server.classes) registerClass(server, entry, modulePath);
      registerTypeLibrary(server, modulePath);
    });
  });
}

HRESULT unregisterServer(const ServerDescription& server) noexcept {
  for (const ServerClass& entry : server.classes) {
    HRESULT hr = attempt([&] { unregisterClass(server, entry); });
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = attempt([&] { unregisterTypeLibrary(server); });
  if (FAILED(hr)) return hr;
  return attempt([&] { unregisterAppId(server); });
}

HRESULT serverClassObject(const ServerDescription& server, const CLSID& clsid, const IID& iid,
                          void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ServerClass& entry : server.classes) {
    if (*entry.clsid == clsid) {
      ClassFactory* factory = ClassFactory::create(entry.create);
      if (!factory) return E_OUTOFMEMORY;
      HRESULT hr = factory->QueryInterface(iid, object);
      factory->Release();
      return hr;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace platform::com
