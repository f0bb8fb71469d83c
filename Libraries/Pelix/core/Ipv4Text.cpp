/*
 * Converts IPv4 addresses between dotted text, network-order words and host-order numbers, parsing
 * each dotted part with atoi and reordering with ntohl and htonl.
 */
#include "Ipv4Text.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>

namespace pelix {

Ipv4 Ipv4FromText(const std::string& text) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // Missing trailing parts stay 0 and anything after a fourth dot is ignored: "10.1" gives
    // 10.1.0.0.
    size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // The cast keeps the low byte: "300" gives 44.
    bytes[i] = static_cast<uint8_t>(std::atoi(part.c_str()));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  Ipv4 address;
  static_assert(sizeof address == sizeof bytes);
  __builtin_memcpy(&address, bytes, 4);
  return address;
}

std::string Ipv4ToText(Ipv4 address) {
  // The bytes in memory are in network order, so b[0] is the first dotted part.
  const auto* b = reinterpret_cast<const uint8_t*>(&address);
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  return text;
}

uint32_t Ipv4HostOrder(Ipv4 address) { return ntohl(address); }

Ipv4 Ipv4FromHostOrder(uint32_t value) { return htonl(value); }

}  // namespace pelix
