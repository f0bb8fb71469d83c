#pragma once
#include "Libraries/Pelix/core/PcNetwork.h"

namespace pelix::core {

// The PC's network layer of the platform behind the search server's questions. Interface settings
// live in the registry (ROUTELYNX_REGISTRY or the default folder). ROUTELYNX_NETCFG_STATE and
// ROUTELYNX_NETCFG_DHCP_EVENT override the DHCP client's state folder and lease event program
// (tests); by default the event program lies beside the running program. DNS servers go to
// systemd-resolved when it runs, else to /etc/resolv.conf; ROUTELYNX_NETCFG_RESOLVER names
// another resolver file (tests).
//
// The DHCP client's lines (state files left by a client that no longer runs, removed) go to the
// search log.
//
// Every call opens the layer afresh: its netlink socket belongs to the network namespace it was
// opened in, and the registry folder is read from the environment, so nothing kept from an
// earlier call can reach another namespace or store.
class NetcfgPcNetwork final : public PcNetwork {
 public:
  std::optional<std::vector<PcInterface>> Interfaces() override;
  std::optional<std::vector<PcAdapter>> Adapters() override;
  std::optional<std::vector<PcConnection>> Connections() override;
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string& guid) override;
  int32_t SetConnectionEnabled(const std::string& name, bool enable) override;
  std::optional<std::vector<PcAddressRow>> AddressTable() override;
  bool AddAddress(uint32_t ifIndex, Ipv4Address address, Ipv4Address mask) override;
  bool DeleteAddress(uint32_t context) override;
  bool SetAddressDhcp(const std::string& connectionName) override;
  bool SetDnsDhcp(const std::string& connectionName) override;
  std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t ifIndex) override;
  bool ExportInterfaceSettings(const std::string& guid, const std::string& file) override;
  bool ImportInterfaceSettings(const std::string& guid, const std::string& file) override;
  std::optional<std::string> ResolverState(const std::string& guid) override;
  bool RestoreResolverState(const std::string& guid, const std::string& state) override;
  std::optional<std::vector<DialupConnection>> DialupConnections(int& error) override;
};

}  // namespace pelix::core
