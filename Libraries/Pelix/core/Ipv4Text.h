#pragma once
#include <cstdint>
#include <string>

namespace pelix {

// IPv4 addresses are kept as 4 bytes in network order (the layout of in_addr.s_addr).
using Ipv4 = uint32_t;

// Reads "a.b.c.d" the way the search server always has: split at the dots and convert each part
// with a decimal conversion that stops at the first non-digit; a part above 255 keeps its low byte.
Ipv4 Ipv4FromText(const std::string& text);
std::string Ipv4ToText(Ipv4 address);

// The address as a host-order number: the context number of an added address.
uint32_t Ipv4HostOrder(Ipv4 address);
Ipv4 Ipv4FromHostOrder(uint32_t value);

inline bool SameNetwork(Ipv4 a, Ipv4 b, Ipv4 mask) { return (a & mask) == (b & mask); }

}  // namespace pelix
