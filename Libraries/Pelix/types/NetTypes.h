#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelix {

// IPv4 address or mask, 4 bytes in network order.
using Ipv4 = std::array<std::uint8_t, 4>;
// Ethernet MAC address.
using MacAddress = std::array<std::uint8_t, 6>;

inline constexpr MacAddress kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Ipv4 kBroadcastIpv4{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Ipv4 kClassCMask{255, 255, 255, 0};

struct AddressWithMask {
  Ipv4 address{};
  Ipv4 mask{};
  bool operator==(const AddressWithMask&) const = default;
};

Ipv4 operator&(const Ipv4& a, const Ipv4& b);
bool IsZero(const Ipv4& address);
bool IsZero(const MacAddress& mac);
// True when both addresses lie in one network under the mask.
bool SameNetwork(const Ipv4& a, const Ipv4& b, const Ipv4& mask);

// "%d.%d.%d.%d"
std::string FormatIpv4(const Ipv4& address);
// "%02X:%02X:%02X:%02X:%02X:%02X"
std::string FormatMac(const MacAddress& mac);

}  // namespace pelix
