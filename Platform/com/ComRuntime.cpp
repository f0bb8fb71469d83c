/*
 * Counts per-thread initialisation, resolves class ids through the classes-root registry and
 * creates objects by loading the library named under the class's InprocServer32 key and calling
 * its DllGetClassObject. CoCreateInstance sits on CoGetClassObject, which needs CoInitialize first
 * on the calling thread. RegisterServerFile uses the same file check and the same library cache to
 * call a registration entry point. Libraries are opened once per path string into a mutex-guarded
 * map and never closed.
 */
#include "Platform/com/ComRuntime.h"

#include "Platform/com/ClassesRoot.h"
#include "Platform/com/ComPtr.h"
#include "Platform/com/ServerExports.h"

#include "Platform/win/TextConv.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform::com {

namespace {

// CoInitializeEx raises it and CoUninitialize lowers it, never below zero.
thread_local long threadInitCount = 0;

// Server libraries stay loaded for the life of the process, each opened once.
std::mutex libraryMutex;
std::map<std::string, void*>& LoadedLibraries() {
  // A function-local static is built on first use, whatever order static objects start in.
  static std::map<std::string, void*> libraries;
  return libraries;
}

void* LoadLibrary(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> lock(libraryMutex);
  auto& libraries = LoadedLibraries();
  auto it = libraries.find(path);
  if (it != libraries.end()) return it->second;
  // RTLD_NOW resolves every symbol at load, so a missing one fails here and not at first call.
  // RTLD_LOCAL keeps the library's symbols out of lookups for libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A failed load is not cached, so a later call tries again.
  if (!handle) {
    if (error) {
      const char* text = dlerror();
      *error = text ? text : "unknown error";
    }
    return nullptr;
  }
  libraries.emplace(path, handle);
  return handle;
}

}  // namespace

bool IsTrustedServerFile(const std::string& path, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  // A relative path is refused before stat because it would depend on the current directory.
  if (path.empty() || path[0] != '/') return refuse("the path is not absolute");
  struct stat info;
  // stat follows symbolic links, so the owner and mode checked are those of the file finally
  // named.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return refuse("it is not a regular file");
  if (info.st_uid != 0 && info.st_uid != geteuid()) return refuse("it is owned by another user");
  // For example, mode 0664 has S_IWGRP set and is refused, while 0644 passes.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return refuse("it is writable by group or others");
  return true;
}

HRESULT CoInitializeEx(void*, std::uint32_t) noexcept {
  // The flags and the reserved pointer are ignored. Example: two calls give S_OK and then S_FALSE,
  // leaving the count at 2, and two CoUninitialize calls bring it back to 0.
  return threadInitCount++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(void* reserved) noexcept {
  return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() noexcept {
  if (threadInitCount > 0) --threadInitCount;
}

bool IsThreadInitialized() noexcept { return threadInitCount > 0; }

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) noexcept {
  if (!progId || !clsid) return E_INVALIDARG;
  try {
    const std::string name = platform::win::Utf16ToUtf8(progId);
    // A backslash would let the name reach into another key path, so it is refused.
    if (name.empty() || name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
    auto text = classes_root::ReadString(name + "\\CLSID");
    if (!text) {
      auto current = classes_root::ReadString(name + "\\CurVer");
      // CurVer is followed only once, and only when its value is a single key name.
      if (current && !current->empty() && current->find('\\') == std::string::npos)
        text = classes_root::ReadString(*current + "\\CLSID");
    }
    // The registry text must be the exact braced form that ParseGuid accepts.
    if (!text || !ParseGuid(text->c_str(), *clsid)) return CO_E_CLASSSTRING;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return CO_E_CLASSSTRING;
  }
}

HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid) noexcept {
  if (!text || !clsid) return E_INVALIDARG;
  // A leading brace commits to GUID parsing: if that fails, there is no fallback to a programmatic
  // identifier.
  if (text[0] == u'{') return ParseGuid(text, *clsid) ? S_OK : CO_E_CLASSSTRING;
  return CLSIDFromProgID(text, clsid);
}

HRESULT CoGetClassObject(const CLSID& clsid, std::uint32_t context, void*, const IID& iid,
                         void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (!IsThreadInitialized()) return CO_E_NOTINITIALIZED;
  try {
    // Holds 38 characters and the terminating zero that FormatGuid writes.
    char braced[39];
    FormatGuid(clsid, braced);
    // The default value of CLSID\{…}\InprocServer32 holds the library path.
    auto path = classes_root::ReadString(std::string("CLSID\\") + braced + "\\InprocServer32");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    // The file is checked before it is loaded, so a refused file never runs code in this process.
    if (!IsTrustedServerFile(*path)) return E_ACCESSDENIED;
    void* library = LoadLibrary(*path, nullptr);
    if (!library) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    if (!entry) return CO_E_ERRORINDLL;
    // The library stays loaded whatever the entry returns.
    return entry(clsid, iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid,
                         void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // The factory reference is released when this function returns; the created object holds its own
  // reference.
  ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, object);
}

ServerFileResult RegisterServerFile(const std::string& path, bool unregister, HRESULT* callResult,
                                    std::string* message) {
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  if (callResult) *callResult = S_OK;
  // realpath decides whether the file exists and gives the cache key. The check runs on `path` as
  // given, so an existing relative path ends as Untrusted.
  char resolved[PATH_MAX];
  // Kept when realpath fails, so a missing file skips the check and reports LoadFailed with this
  // text.
  std::string error = "No such file";
  void* library = nullptr;
  const bool found = realpath(path.c_str(), resolved) != nullptr;
  // Registration loads the file and records it for creation: it takes only what creation accepts.
  std::string distrust;
  if (found && !IsTrustedServerFile(path, &distrust)) {
    if (message) *message = "The module \"" + path + "\" was not loaded: " + distrust + ".";
    return ServerFileResult::Untrusted;
  }
  if (found) library = LoadLibrary(resolved, &error);
  if (!library) {
    if (message) *message = "The module \"" + path + "\" failed to load.\n\n" + error;
    return ServerFileResult::LoadFailed;
  }
  auto entry = reinterpret_cast<DllRegisterServerFunction>(dlsym(library, entryName));
  if (!entry) {
    if (message)
      *message = "The module \"" + path + "\" was loaded but the entry-point " + entryName +
                 " was not found.";
    return ServerFileResult::EntryPointNotFound;
  }
  HRESULT hr = entry();
  if (callResult) *callResult = hr;
  if (FAILED(hr)) {
    if (message) {
      char code[16];
      // E_FAIL prints as "0x80004005"; ten characters and the zero fit in 16 bytes.
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
      *message = "The module \"" + path + "\" was loaded but the call to " + entryName +
                 " failed with error code " + code + ".";
    }
    return ServerFileResult::CallFailed;
  }
  // The message is set on success too.
  if (message) *message = std::string(entryName) + " in " + path + " succeeded.";
  return ServerFileResult::Ok;
}

}  // namespace platform::com
