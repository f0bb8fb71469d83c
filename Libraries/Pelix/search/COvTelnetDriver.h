#pragma once
// The telnet session object of Kestrum, created by its programmatic identifier on the calling
// thread and driven late-bound by DISPID.

#include <memory>

#include "Libraries/Pelix/search/DhcpSwitch.h"

namespace pelix::search {

// Initialises the component runtime on the calling thread and creates "Kestrum.OvTelnetE.1";
// null (with the runtime uninitialised again) when it cannot be created. The session releases
// the object and uninitialises the runtime when it is destroyed, on the same thread.
std::unique_ptr<TelnetSession> CreateOvTelnetDriver();

}  // namespace pelix::search
