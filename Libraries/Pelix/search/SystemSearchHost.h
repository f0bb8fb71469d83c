#pragma once
// The search host of the running server: the PC's own network layer, the journal and log in the
// host folder, libpcap on the wire, and the maker settings of Pelix.ini.

#include "Libraries/Pelix/search/MakerSettings.h"
#include "Libraries/Pelix/search/SearchHost.h"

namespace pelix::search {

class SystemSearchHost final : public SearchHost {
 public:
  SystemSearchHost();

  void Log(const std::string& text, const std::string& value) override;
  std::string HostDirectory() override;
  void Sleep(unsigned milliseconds) override;
  std::optional<std::vector<IfaceRecord>> ReadInterfaces() override;
  void FlushArpCache(std::uint32_t ifIndex) override;
  std::optional<std::vector<AddressRow>> AddressTable() override;
  std::vector<Ipv4Address> DnsServers(std::uint32_t ifIndex) override;
  std::optional<std::vector<std::uint32_t>> AdapterMediaSubTypes() override;
  void EnableAllWiredAdapters() override;
  void RecordActiveInterface(const IfaceRecord& iface) override;
  void SwitchInterfaceOff(const IfaceRecord& iface) override;
  void SwitchInterfaceToDhcp(const IfaceRecord& iface) override;
  bool AddAddress(IfaceRecord& iface, const Ipv4Address& address, const Ipv4Address& mask) override;
  bool CheckTcpPort(const Ipv4Address& address, unsigned port, unsigned timeoutMs) override;
  void FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port, unsigned timeoutMs) override;
  bool SnifferARP(const IfaceRecord& iface, const std::vector<AddressWithMask>& networks,
                  ArpSender sender, bool makerFilter, const CScanSettings& timings,
                  std::vector<CNetNode>& nodes) override;
  bool SnifferDHCPDiscover(const IfaceRecord& iface, bool makerFilter, const CScanSettings& timings,
                           std::vector<CNetNode>& nodes) override;
  bool SnifferNASDiscover(const IfaceRecord& iface, bool makerFilter, const CScanSettings& timings,
                          std::vector<CNetNode>& nodes) override;
  std::unique_ptr<ArpWatch> OpenArpWatch(const IfaceRecord& iface, unsigned readTimeoutMs,
                                         std::string& error) override;
  bool IsMakerMac(const MacAddress& mac) override { return maker_.IsMakerMac(mac); }

 private:
  MakerSettings maker_;
};

}  // namespace pelix::search
