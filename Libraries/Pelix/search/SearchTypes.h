#pragma once
// Value types of the device search engine: address text parsing, the PC interface record, found
// nodes, networks to scan and the timing record.

#include "Libraries/Pelix/types/NetTypes.h"

#include "Platform/net/InterfaceRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelix::search {

// The address types and helpers of the packet side, under the search's own namespace.
using pelix::AddressWithMask;
using pelix::FormatMac;
using pelix::Ipv4Address;
using pelix::IsZero;
using pelix::kClassCMask;
using pelix::MacAddress;
using pelix::SameNetwork;

// Longest address or MAC text a caller may hand in; longer texts are refused, never cut.
inline constexpr std::size_t kMaxAddressText = 19;

// Splits at the dots and converts each of the four parts with a decimal conversion that stops at
// the first non-digit; a part above 255 keeps its low byte, a missing part is 0. A text longer
// than kMaxAddressText gives 0.0.0.0.
Ipv4Address ParseIpv4(std::string_view text);
// The lenient MAC reading of platform::net::ParseMacLenient; null for a text longer than
// kMaxAddressText characters.
std::optional<MacAddress> ParseMac(std::string_view text);

// One PC interface as the search sees it: the network layer's record.
using IfaceRecord = platform::net::InterfaceRecord;
using platform::net::kMediaWired;
using platform::net::kMediaWireless;
using platform::net::kOperStatusOperational;

// A network node that answered.
struct CNetNode {
  Ipv4Address ip{};
  MacAddress mac{};
  IfaceRecord iface;    // the PC interface it answered on
  Ipv4Address mask{};   // offered by a DHCP server
  std::string comment;  // model text of a storage device
};

// Where a network of the scan list comes from.
enum class NetworkOrigin : std::uint32_t { Fixed = 1, OwnAddress = 2, DhcpServer = 3 };

struct CScanNetwork {
  Ipv4Address network{};  // address AND mask
  Ipv4Address mask{};
  NetworkOrigin origin = NetworkOrigin::Fixed;
};

// Milliseconds.
struct CScanSettings {
  std::uint32_t timeOutPortScan = 0;
  std::uint32_t timeOutSnifferDhcpDiscover = 0;
  std::uint32_t timeOutSnifferArp = 0;
  std::uint32_t sleepAfterScanBeforeFilter = 0;
  std::uint32_t sleepInDeviceSearchAuto = 0;
};

// One row of the PC's address table.
struct AddressRow {
  Ipv4Address address{};
  Ipv4Address mask{};
  std::uint32_t ifIndex = 0;
};

}  // namespace pelix::search
