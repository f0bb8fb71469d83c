#pragma once
// The PC's own address toward a host, as the kernel's routing picks it.

#include <string>

namespace platform::inet {

// The local IPv4 address the kernel would send from to `address`: a datagram socket is connected
// there and its name read; nothing is sent. Empty for a text that is no dotted address or when
// there is no route.
std::string SourceAddressToward(const std::string& address);

}  // namespace platform::inet
