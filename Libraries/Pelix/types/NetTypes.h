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

// IPv4 address or mask, 4 bytes in network order.
using Ipv4 = std::array<std::uint8_t, 4>;
using platform::net::FormatMac;
using platform::net::IsZero;
using platform::net::kBroadcastMac;
using platform::net::MacAddress;

inline constexpr Ipv4 kBroadcastIpv4 = platform::net::kBroadcastIpv4.Bytes();
inline constexpr Ipv4 kClassCMask{255, 255, 255, 0};

struct AddressWithMask {
  Ipv4 address{};
  Ipv4 mask{};
  bool operator==(const AddressWithMask&) const = default;
};

Ipv4 operator&(const Ipv4& a, const Ipv4& b);
bool IsZero(const Ipv4& address);
// True when both addresses lie in one network under the mask.
bool SameNetwork(const Ipv4& a, const Ipv4& b, const Ipv4& mask);

// "192.168.1.1"
std::string FormatIpv4(const Ipv4& address);

}  // namespace pelix
