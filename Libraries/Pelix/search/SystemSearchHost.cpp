#include "SystemSearchHost.h"

#include "SystemBridges.h"

#include <chrono>
#include <thread>

namespace pelix::search {

SystemSearchHost::SystemSearchHost() : maker_(MakerSettings::Load(SettingsFileIn(pcside::HostDirectory()))) {}

void SystemSearchHost::Log(const std::string& text, const std::string& value) { pcside::Log(text, value); }
std::string SystemSearchHost::HostDirectory() { return pcside::HostDirectory(); }
void SystemSearchHost::Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
std::optional<std::vector<IfaceRecord>> SystemSearchHost::ReadInterfaces() { return pcside::ReadInterfaces(); }
void SystemSearchHost::FlushArpCache(std::uint32_t ifIndex) { pcside::FlushArpCache(ifIndex); }
std::optional<std::vector<AddressRow>> SystemSearchHost::AddressTable() { return pcside::AddressTable(); }
std::vector<Ipv4> SystemSearchHost::DnsServers(std::uint32_t ifIndex) { return pcside::DnsServers(ifIndex); }
std::optional<std::vector<std::uint32_t>> SystemSearchHost::AdapterMediaSubTypes() {
  return pcside::AdapterMediaSubTypes();
}
void SystemSearchHost::EnableAllWiredAdapters() { pcside::EnableAllWiredAdapters(); }
void SystemSearchHost::RecordActiveInterface(const IfaceRecord& iface) { pcside::RecordActiveInterface(iface); }
void SystemSearchHost::SwitchInterfaceOff(const IfaceRecord& iface) { pcside::SwitchInterfaceOff(iface); }
void SystemSearchHost::SwitchInterfaceToDhcp(const IfaceRecord& iface) { pcside::SwitchInterfaceToDhcp(iface); }
bool SystemSearchHost::AddAddress(IfaceRecord& iface, const Ipv4& address, const Ipv4& mask) {
  return pcside::AddAddress(iface, address, mask);
}
bool SystemSearchHost::CheckTcpPort(const Ipv4& address, unsigned port, unsigned timeoutMs) {
  return pcside::CheckTcpPort(address, port, timeoutMs);
}
void SystemSearchHost::FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port, unsigned timeoutMs) {
  pcside::FilterByOpenPort(nodes, port, timeoutMs);
}

bool SystemSearchHost::SnifferARP(const IfaceRecord& iface, const std::vector<AddressMask>& networks,
                                  ArpSender sender, bool makerFilter, const CScanSettings& timings,
                                  std::vector<CNetNode>& nodes) {
  return wireside::Listen({wireside::Listener::Arp, &iface, networks, sender, makerFilter, timings}, maker_, nodes);
}
bool SystemSearchHost::SnifferDHCPDiscover(const IfaceRecord& iface, bool makerFilter, const CScanSettings& timings,
                                           std::vector<CNetNode>& nodes) {
  return wireside::Listen({wireside::Listener::Dhcp, &iface, {}, {}, makerFilter, timings}, maker_, nodes);
}
bool SystemSearchHost::SnifferNASDiscover(const IfaceRecord& iface, bool makerFilter, const CScanSettings& timings,
                                          std::vector<CNetNode>& nodes) {
  return wireside::Listen({wireside::Listener::Nas, &iface, {}, {}, makerFilter, timings}, maker_, nodes);
}
std::unique_ptr<ArpWatch> SystemSearchHost::OpenArpWatch(const IfaceRecord& iface, unsigned readTimeoutMs,
                                                         std::string& error) {
  return wireside::OpenArpWatch(iface, readTimeoutMs, error);
}

}  // namespace pelix::search
