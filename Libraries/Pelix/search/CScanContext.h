#pragma once
// The list refresh, the networks to scan on one interface and the node collector: the pieces the
// device search and the interface inventory both drive.

#include <optional>
#include <vector>

#include "Libraries/Pelix/search/SearchHost.h"
#include "Libraries/Pelix/search/SearchTypes.h"

namespace pelix::search {

// Reads the PC's interfaces, logs each, flushes its ARP cache and lists it, except a wireless
// adapter without a MAC. An unreadable platform list gives an empty list.
std::vector<IfaceRecord> RefreshInterfaces(SearchHost& host);

// The interface's address whose network (under the address's own mask) holds `address`.
std::optional<AddressWithMask> FindAddressInNetwork(SearchHost& host, const IfaceRecord& iface,
                                                    const Ipv4Address& address);
// True when some interface of the PC holds exactly this address.
bool IsLocalAddress(SearchHost& host, const Ipv4Address& address);

// A DHCP listen on the interface, maker filter off: true when any server offered.
bool CheckServersDHCP(SearchHost& host, const IfaceRecord& iface, const CScanSettings& timings);

// A free address in the /24 network of `network`, from host number `startHost` on: up to six
// candidates, skipping the PC's own addresses, each probed by one ARP request. With `reuse` the
// interface's own address in the network is taken when it has one.
std::optional<Ipv4Address> GetUnusedIP(SearchHost& host, const IfaceRecord& iface,
                                       const Ipv4Address& network, unsigned startHost, bool reuse,
                                       const CScanSettings& timings);

class CScanContext {
 public:
  std::vector<CScanNetwork> networks;
  IfaceRecord iface;
  std::vector<CNetNode> nodes;
  CScanSettings timings;
  bool makerFilter = false;

  // Appends (address AND mask, mask, origin).
  void AddNetwork(const Ipv4Address& address, const Ipv4Address& mask, NetworkOrigin origin);
  // The network of every address of the interface.
  void AddInterfaceNetworks();
  // The network of every DHCP server that answers a DISCOVER on the interface.
  void AddDhcpNetworks(SearchHost& host);
  // Removes every later entry with the same network address (masks and origins not compared).
  void RemoveDuplicateNetworks();
  // Gives the PC an address in each listed network it has none in.
  void AddTemporaryAddresses(SearchHost& host);
  // One ARP listen per listed network; the nodes gather in `nodes`.
  void ScanInterfaces(SearchHost& host);
};

}  // namespace pelix::search
