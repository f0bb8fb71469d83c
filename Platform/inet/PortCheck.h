#pragma once
// A TCP port check: whether a connect to address:port is accepted.

#include "Platform/net/Ipv4Address.h"

namespace platform::inet {

// Blocks until the connect is accepted, refused or `boundMs` has passed; true only when accepted.
bool CheckTcpPort(net::Ipv4Address address, unsigned port, unsigned boundMs);

}  // namespace platform::inet
