#pragma once
// One switched-on network interface of the PC, as the network layer lists it and the search
// server and its interface inventory pass it on unchanged.

#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

inline constexpr std::uint32_t kOperStatusOperational = 5;
inline constexpr std::uint32_t kMediaOther = 0;
inline constexpr std::uint32_t kMediaWired = 1;
inline constexpr std::uint32_t kMediaWireless = 2;

struct InterfaceRecord {
  std::string guid;  // braced upper-case text
  std::string name;  // connection name, also the capture device's name
  std::uint32_t index = 0;
  std::string pnpInstanceId;
  std::uint32_t mediaSubType = kMediaOther;
  std::string description;
  MacAddress mac{};
  // In the kernel's order, primary first; one 0.0.0.0/0.0.0.0 when there is none.
  std::vector<AddressWithMask> addresses;
  Ipv4Address gateway;  // the first default route through the interface; 0 when none
  bool dhcpEnabled = false;
  Ipv4Address dhcpServer;        // 0 unless DHCP is on
  std::uint32_t operStatus = 0;  // 0..5, kOperStatusOperational when it carries traffic

  // The mask of the first address; 0 when the interface lists none.
  Ipv4Address FirstMask() const {
    return addresses.empty() ? Ipv4Address() : addresses.front().mask;
  }
};

}  // namespace platform::net
