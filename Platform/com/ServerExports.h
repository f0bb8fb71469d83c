#pragma once
// The four functions every in-process server library exports (extern "C", unmangled), and their
// pointer types for the loader and the registration tool.

#include "Platform/com/ComTypes.h"

#define COM_SERVER_EXPORT __attribute__((visibility("default")))

extern "C" {
COM_SERVER_EXPORT platform::com::HRESULT DllGetClassObject(const platform::com::CLSID& clsid,
                                                           const platform::com::IID& iid,
                                                           void** object);
COM_SERVER_EXPORT platform::com::HRESULT DllCanUnloadNow();
COM_SERVER_EXPORT platform::com::HRESULT DllRegisterServer();
COM_SERVER_EXPORT platform::com::HRESULT DllUnregisterServer();
}

namespace platform::com {

using DllGetClassObjectFunction = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();

}  // namespace platform::com
