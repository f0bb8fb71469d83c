#include "NetTypes.h"

#include <cstdio>

namespace pelix {

Ipv4 operator&(const Ipv4& a, const Ipv4& b) {
  return {static_cast<std::uint8_t>(a[0] & b[0]), static_cast<std::uint8_t>(a[1] & b[1]),
          static_cast<std::uint8_t>(a[2] & b[2]), static_cast<std::uint8_t>(a[3] & b[3])};
}

bool IsZero(const Ipv4& address) { return address == Ipv4{}; }
bool IsZero(const MacAddress& mac) { return mac == MacAddress{}; }

bool SameNetwork(const Ipv4& a, const Ipv4& b, const Ipv4& mask) { return (a & mask) == (b & mask); }

std::string FormatIpv4(const Ipv4& address) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  return text;
}

std::string FormatMac(const MacAddress& mac) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return text;
}

}  // namespace pelix
