#pragma once
// Creating objects of registered in-process servers, and per-thread initialisation.
//
// Objects are not marshalled: an object is used only on the thread that created it. A thread
// initialises the runtime before it creates objects and uninitialises as often as it initialised.
// The count is kept per thread and per library that links this runtime.

#include "Platform/com/ComInterfaces.h"

#include <string>

namespace platform::com {

// S_OK on the first call of a thread, S_FALSE on later ones.
HRESULT CoInitializeEx(void* reserved, std::uint32_t flags) noexcept;
HRESULT CoInitialize(void* reserved) noexcept;
void CoUninitialize() noexcept;
bool IsThreadInitialized() noexcept;

// Reads HKEY_CLASSES_ROOT\<progId>\CLSID, following <progId>\CurVer once when the identifier has
// no CLSID key of its own. CO_E_CLASSSTRING when neither gives a class id.
HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) noexcept;
// Accepts a class id in braces, or a programmatic identifier.
HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid) noexcept;

// A server file is loaded into whatever process creates its classes (or registers it), so only a
// file that nobody but its owner can change is accepted: an absolute path naming a regular file
// owned by root or the current user and not writable by group or others. Otherwise false, with
// the reason in `reason` (may be null).
bool IsTrustedServerFile(const std::string& path, std::string* reason = nullptr);

// Finds the server library in HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, loads it (once per
// process; it is never unloaded) and asks it for the class object. E_ACCESSDENIED for a library
// that isTrustedServerFile refuses.
HRESULT CoGetClassObject(const CLSID& clsid, std::uint32_t context, void* serverInfo,
                         const IID& iid, void** object) noexcept;
// CoGetClassObject for IClassFactory, then CreateInstance. CLASS_E_NOAGGREGATION for an outer
// object.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid,
                         void** object) noexcept;

// Result of registering a server file, numbered as the registration tool's exit codes.
enum class ServerFileResult {
  Ok = 0,
  LoadFailed = 3,
  EntryPointNotFound = 4,
  CallFailed = 5,
  Untrusted = 6,
};

// Checks `path` with isTrustedServerFile (Untrusted, with the reason in `message`), loads it and
// calls its DllRegisterServer (or DllUnregisterServer). `callResult` receives the call's HRESULT
// and `message` a text for the user on failure (either may be null).
ServerFileResult RegisterServerFile(const std::string& path, bool unregister, HRESULT* callResult,
                                    std::string* message);

}  // namespace platform::com
