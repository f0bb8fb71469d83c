#pragma once
// The search host of the running server: the PC's own network layer, the journal and log in the
// host folder, libpcap on the wire, and the maker settings and time scale of Pelix.ini, read
// when the host is made.
//
// The time scale ([Timing] TimeScale, see Platform/win/TimeScale.h) shortens the search's own
// waits: its pauses (Sleep), the read time-outs and windows of the ARP, DHCP and storage-device
// listens, and the window of the telnet port filter. The time-outs of a connect test and of the
// wait for a device's new address keep their length.

#include "Libraries/Pelix/search/MakerSettings.h"
#include "Libraries/Pelix/search/SearchHost.h"
#include "Platform/win/TimeScale.h"

namespace pelix::search {

class SystemSearchHost final : public SearchHost {
 public:
  SystemSearchHost();

  void Log(const std::string& text, const std::string& value) override;
  std::string HostDirectory() override;
  void Sleep(unsigned milliseconds) override;
  unsigned PauseLength(unsigned milliseconds) override { return timeScale_.Pause(milliseconds); }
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

  const platform::win::TimeScale& WaitScale() const { return timeScale_; }

 private:
  MakerSettings maker_;
  platform::win::TimeScale timeScale_;
};

}  // namespace pelix::search
