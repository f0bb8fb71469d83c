#pragma once
// The shell every component server library is built on: it defines the four exports
// (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer) over the server's
// own description. A server library provides `platform::com::ComponentServer()` and is built with
// `routelynx_add_component_server` (see this folder's CMakeLists.txt), which keeps every other
// symbol hidden.

#include "Platform/com/ServerRegistration.h"

namespace platform::com {

// Defined once by each server library: its name, identifiers and creatable classes.
const ServerDescription& ComponentServer();

}  // namespace platform::com
