#pragma once
#include "PcNetwork.h"

#include <memory>
#include <mutex>

namespace routelynx::netcfg {
class PcNetwork;
}

namespace pelix {

// The PC's network layer of the platform behind the search server's questions. Interface settings
// live in the registry (ROUTELYNX_REGISTRY or the default folder). ROUTELYNX_NETCFG_STATE and
// ROUTELYNX_NETCFG_DHCP_EVENT override the DHCP client's state folder and lease event program
// (tests); by default the event program lies beside the running program.
class NetcfgPcNetwork final : public PcNetwork {
 public:
  NetcfgPcNetwork();
  ~NetcfgPcNetwork() override;

  std::optional<std::vector<PcInterface>> Interfaces() override;
  std::optional<std::vector<PcAdapter>> Adapters() override;
  std::optional<std::vector<PcConnection>> Connections() override;
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string& guid) override;
  int32_t SetConnectionEnabled(const std::string& name, bool enable) override;
  std::optional<std::vector<PcAddressRow>> AddressTable() override;
  bool AddAddress(uint32_t ifIndex, Ipv4 address, Ipv4 mask) override;
  bool DeleteAddress(uint32_t context) override;
  bool SetAddressDhcp(const std::string& connectionName) override;
  bool SetDnsDhcp(const std::string& connectionName) override;
  std::optional<std::vector<Ipv4>> DnsServers(uint32_t ifIndex) override;
  bool ExportInterfaceSettings(const std::string& guid, const std::string& file) override;
  bool ImportInterfaceSettings(const std::string& guid, const std::string& file) override;
  std::optional<std::vector<DialupConnection>> DialupConnections(int& error) override;

 private:
  // One netlink socket, used by one caller at a time.
  std::mutex mutex_;
  std::unique_ptr<routelynx::netcfg::PcNetwork> network_;
};

}  // namespace pelix
