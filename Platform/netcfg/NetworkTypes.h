#pragma once
// What the network layer reports about the PC's links, addresses and routes.

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/netcfg/Ipv4.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::netcfg {

struct LinkInfo {
  int index = 0;
  std::string name;
  MacAddress mac{};
  bool hasMac = false;
  unsigned type = 0;  // ARPHRD_*: 1 Ethernet, 772 loopback, 512 PPP, 65534 none (tun)
  unsigned mtu = 0;
  bool adminUp = false;  // IFF_UP
  bool running = false;  // IFF_RUNNING
  bool loopback = false;
  KernelOperState operState = KernelOperState::Unknown;
  unsigned operStatus = 0;  // 0-5, see OperationalStatus()
  std::string kind;  // IFLA_INFO_KIND: "veth", "tun", "wireguard", ... (empty for plain devices)
  // From sysfs: the device's bus (PCI, USB, BTH or ROOT), its bus address and driver.
  std::string bus = "ROOT";
  std::string busAddress;
  std::string driver;
  unsigned mediaSubType = MediaOther;
  // A bus device backs the link (sysfs device entry): a card, not a bridge, veth, tun/tap,
  // dummy, bond or team. The layer's settings may name a virtual link to count as one.
  bool physical = false;

  bool IsEthernet() const { return type == 1 && !loopback; }
  // An adapter of the PC, as the adapter and interface lists count them (and with them the
  // cable test and the restarts of the device search).
  bool IsAdapter() const { return IsEthernet() && physical; }
  std::string Guid() const { return InterfaceGuid(name); }
  std::string HardwareId() const { return platform::netcfg::HardwareId(bus, name); }
  std::string InstanceId() const { return platform::netcfg::InstanceId(bus, name, busAddress); }
  // The driver name, else the link kind, else the interface name.
  std::string Description() const;
};

struct AddressInfo {
  int index = 0;
  Ipv4Address address;
  unsigned prefixLength = 0;
  // Seconds; 0xFFFFFFFF for an address that does not expire (a static one).
  std::uint32_t validLifetime = 0xffffffffu;
  bool secondary = false;
  std::string label;
  Ipv4Address broadcast;  // 0.0.0.0: the address has none

  Ipv4Address Mask() const { return Ipv4Address::MaskFromPrefix(prefixLength); }
  bool Expires() const { return validLifetime != 0xffffffffu; }
};

struct RouteInfo {
  Ipv4Address destination;
  unsigned prefixLength = 0;
  Ipv4Address gateway;  // 0: on-link
  int outIndex = 0;
  unsigned metric = 0;
  unsigned table = 254;  // RT_TABLE_MAIN
  unsigned protocol =
      0;  // RTPROT_*: 2 the kernel's own (a link's subnet), 3 boot, 4 static, 16 DHCP

  bool IsKernels() const { return protocol == 2; }

  bool IsDefault() const { return prefixLength == 0; }
};

// A route through one link as the kernel holds it, IPv4 or IPv6, in any table; what taking the
// link down drops and switching it on puts back exactly. Addresses are canonical texts:
// destination "network/prefix", gateway and preferred source without a prefix, empty for none.
struct LinkRoute {
  int family = 2;  // AF_INET or AF_INET6 (10)
  std::string destination;
  std::string gateway;
  std::string source;
  unsigned metric = 0;
  unsigned table = 254;   // RT_TABLE_MAIN
  unsigned protocol = 4;  // RTPROT_STATIC
  unsigned scope = 0;     // RT_SCOPE_UNIVERSE; 253 link
  unsigned type = 1;      // RTN_UNICAST
  bool onLink = false;    // the gateway is reached on the link whatever its networks
  // The route's metrics by kernel number (RTAX_*: 2 mtu, 8 advmss, 11 initcwnd, ...), with the
  // lock bits under 1 (RTAX_LOCK; "mtu lock" sets bit 2). The congestion control (16) is not
  // among them: it is a name, kept apart; its lock bit is among the lock bits.
  std::map<unsigned, std::uint32_t> metrics;
  std::string congestionControl;  // "reno", "cubic", ...; empty: none

  bool operator==(const LinkRoute&) const = default;
};

// A congestion control name as the kernel takes one: letters, digits, "_" and "-", at most 15.
bool IsCongestionControlName(std::string_view name);

// A neighbour entry the user set by hand (permanent): IPv4 or IPv6 address, link-layer address.
struct LinkNeighbour {
  std::string address;      // canonical text
  std::string linkAddress;  // "aa:bb:cc:dd:ee:ff"

  bool operator==(const LinkNeighbour&) const = default;
};

// A dial-up style connection: an up PPP link ("PPPoE" when the kernel's PPPoE session table
// lists a session, otherwise "VPN"), or an up tun or wireguard link ("VPN").
struct DialupConnection {
  std::string name;
  std::string deviceType;
};

}  // namespace platform::netcfg
