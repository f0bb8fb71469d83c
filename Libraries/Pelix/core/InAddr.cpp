#include "InAddr.h"

#include "Platform/netcfg/Ipv4.h"

#include <arpa/inet.h>
#include <cstdlib>

namespace pelix {

InAddr InAddrFromText(const std::string& text) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    bytes[i] = static_cast<uint8_t>(std::atoi(part.c_str()));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  InAddr address;
  static_assert(sizeof address == sizeof bytes);
  __builtin_memcpy(&address, bytes, 4);
  return address;
}

std::string InAddrToText(InAddr address) { return routelynx::netcfg::formatIpv4(ntohl(address)); }

uint32_t InAddrToHostOrder(InAddr address) { return ntohl(address); }

InAddr InAddrFromHostOrder(uint32_t value) { return htonl(value); }

}  // namespace pelix
