#pragma once
#include <cstdint>
#include <string>

namespace pelix {

// An IPv4 address or mask as the PC's network calls take it: 4 bytes in network order in one
// 32-bit word (the layout of in_addr.s_addr). The packet side keeps addresses as byte arrays
// (pelix::Ipv4); the network layer below as host-order numbers.
using InAddr = uint32_t;

// Reads "a.b.c.d" the way the search server always has: split at the dots and convert each part
// with a decimal conversion that stops at the first non-digit; a part above 255 keeps its low byte.
InAddr InAddrFromText(const std::string& text);
std::string InAddrToText(InAddr address);

// The address as a host-order number: the network layer's form, and the context number of an
// added address.
uint32_t InAddrToHostOrder(InAddr address);
InAddr InAddrFromHostOrder(uint32_t value);

inline bool SameNetwork(InAddr a, InAddr b, InAddr mask) { return (a & mask) == (b & mask); }

}  // namespace pelix
