#pragma once
#include "Platform/net/Ipv4Address.h"
#include "Libraries/Pelix/core/PcNetwork.h"

#include <string>
#include <utility>
#include <vector>

namespace pelix::core {

class CRollback;

// One PC interface as the search server sees it, with the address and adapter operations that
// work on a single interface.
class CNetIface {
 public:
  CNetIface() = default;
  explicit CNetIface(const PcInterface& info) : info_(info) {}

  const PcInterface& Info() const { return info_; }
  PcInterface& Info() { return info_; }
  const std::vector<Ipv4Address>& DnsServers() const { return dns_; }

  // The interface's own address in the network of `address`; when there is none, false and the
  // given address with its last byte 0 (the mask is left as it was).
  bool FindAddressInNetwork(PcNetwork& network, Ipv4Address address,
                            std::pair<Ipv4Address, Ipv4Address>& found) const;
  bool HasAddressInNetwork(PcNetwork& network, Ipv4Address address) const;
  // True when some interface of the PC holds exactly this address.
  static bool IsLocalAddress(PcNetwork& network, Ipv4Address address);

  // Adds an address unless some interface of the PC already has one in that network. The journal
  // names the address before it is added; on success the network (address AND mask) joins this
  // record's address list. Returns true when the address was added.
  bool AddAddress(PcNetwork& network, CRollback& journal, Ipv4Address address, Ipv4Address mask);

  // Switches this interface's connection on or off by its plug-and-play id.
  bool SetEnabled(PcNetwork& network, bool enable) const;

  void LoadDnsServers(PcNetwork& network);

 private:
  PcInterface info_;
  std::vector<Ipv4Address> dns_;
};

// The DHCP switches of one connection.
class CNetsh {
 public:
  static bool SetAddressDhcp(PcNetwork& network, const std::string& connectionName);
  static bool SetDnsDhcp(PcNetwork& network, const std::string& connectionName);
};

}  // namespace pelix::core
