#pragma once
// The packet side's view of the shared address types: frames carry IPv4 addresses as four bytes
// in wire order, so the capture and the search keep them as byte arrays and convert through
// platform::net::Ipv4Address for text and network tests.

#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

#include <array>
#include <cstdint>
#include <string>

namespace pelix {

using platform::net::FormatMac;
using platform::net::Ipv4Address;
using platform::net::IsZero;
using platform::net::kBroadcastMac;
using platform::net::MacAddress;

using platform::net::kBroadcastIpv4;
inline constexpr Ipv4Address kClassCMask{255, 255, 255, 0};

using platform::net::AddressWithMask;

using platform::net::SameNetwork;
inline bool IsZero(const Ipv4Address& address) { return address.IsZero(); }

}  // namespace pelix
