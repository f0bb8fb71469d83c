#pragma once
// The four functions every in-process server library exports (extern "C", unmangled), and their
// pointer types for the loader and the registration tool.

#include "ComTypes.h"

#define COM_SERVER_EXPORT __attribute__((visibility("default")))

extern "C" {
COM_SERVER_EXPORT com::HRESULT DllGetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object);
COM_SERVER_EXPORT com::HRESULT DllCanUnloadNow();
COM_SERVER_EXPORT com::HRESULT DllRegisterServer();
COM_SERVER_EXPORT com::HRESULT DllUnregisterServer();
}

namespace com {

using DllGetClassObjectFunction = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();

} // namespace com
