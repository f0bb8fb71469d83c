#pragma once
// The two halves of the system search host: the PC side over the Pelix core services, the wire
// side over the packet capture. Each lives in its own source file, as the two libraries name
// their address types alike.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MakerSettings.h"
#include "SearchHost.h"

namespace pelix::search::pcside {

void Log(const std::string& text, const std::string& value);
std::string HostDirectory();
std::optional<std::vector<IfaceRecord>> ReadInterfaces();
void FlushArpCache(std::uint32_t ifIndex);
std::optional<std::vector<AddressRow>> AddressTable();
std::vector<Ipv4> DnsServers(std::uint32_t ifIndex);
std::optional<std::vector<std::uint32_t>> AdapterMediaSubTypes();
void EnableAllWiredAdapters();
void RecordActiveInterface(const IfaceRecord& iface);
void SwitchInterfaceOff(const IfaceRecord& iface);
void SwitchInterfaceToDhcp(const IfaceRecord& iface);
bool AddAddress(IfaceRecord& iface, const Ipv4& address, const Ipv4& mask);
bool CheckTcpPort(const Ipv4& address, unsigned port, unsigned timeoutMs);
void FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port, unsigned timeoutMs);

}  // namespace pelix::search::pcside

namespace pelix::search::wireside {

enum class Listener { Arp, Dhcp, Nas };

struct ListenRequest {
  Listener listener = Listener::Arp;
  const IfaceRecord* iface = nullptr;
  std::vector<AddressMask> networks;  // ARP only
  ArpSender sender = ArpSender::SubnetSweep;
  bool makerFilter = false;
  CScanSettings timings;
};

bool Listen(const ListenRequest& request, const MakerSettings& maker, std::vector<CNetNode>& nodes);
std::unique_ptr<ArpWatch> OpenArpWatch(const IfaceRecord& iface, unsigned readTimeoutMs, std::string& error);

}  // namespace pelix::search::wireside
