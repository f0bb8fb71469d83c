#pragma once
// The shell every component server library is built on: it defines the four exports
// (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer) over the server's
// own description. A server library provides `ComponentServer()` and links the shell with
// `routelynx_add_component_server` (see CMakeLists.txt), which keeps every other symbol hidden.

#include "Platform/com/ServerRegistration.h"

namespace kestrum::server_shell {

// Defined once by each server library: its name, identifiers and creatable classes.
const platform::com::ServerDescription& ComponentServer();

}  // namespace kestrum::server_shell
