/*
 * Converts between the search layer's four-byte addresses and IfaceRecord and the pelix core's
 * Ipv4 and PcInterface, and exposes the system calls the search needs (interface and address
 * tables, DNS servers, neighbour flush, adapter enabling, DHCP switching, address adding, TCP port
 * checks), each over the shared SystemPcNetwork object. Calls that change the PC's configuration
 * go through a CRollback journal. The neighbour flush is compiled in only when the netlink header
 * is present.
 */
#include "SystemBridges.h"

#include "CEthAdapterList.h"
#include "CLogFile.h"
#include "CNetIface.h"
#include "CPortCheck.h"
#include "CRollback.h"
#include "HostDirectory.h"
#include "PcNetwork.h"

#if __has_include("Platform/netcfg/NetlinkRoute.h")
#include "Platform/netcfg/NetlinkRoute.h"
#define PELIX_SEARCH_HAS_NETLINK 1
#endif

#include <algorithm>
#include <cstring>

namespace pelix::search::pcside {
namespace {

search::Ipv4 FromCore(pelix::Ipv4 value) {
  search::Ipv4 bytes{};
  // Copies the bytes in memory order with no byte-order conversion, so FromCore and ToCore are
  // exact inverses.
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

pelix::Ipv4 ToCore(const search::Ipv4& bytes) {
  pelix::Ipv4 value = 0;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

IfaceRecord FromCore(const PcInterface& info) {
  IfaceRecord r;
  r.guid = info.guid;
  r.name = info.name;
  r.index = info.index;
  r.pnpInstanceId = info.pnpInstanceId;
  r.mediaSubType = info.mediaSubType;
  r.description = info.description;
  std::copy(info.mac.begin(), info.mac.end(), r.mac.begin());
  for (const auto& [address, mask] : info.addresses) r.addresses.push_back({FromCore(address), FromCore(mask)});
  // The record's mask is the first address's mask, left default when there is none.
  if (!r.addresses.empty()) r.mask = r.addresses.front().mask;
  r.gateway = FromCore(info.gateway);
  r.dhcpEnabled = info.dhcpEnabled;
  // The DHCP server is copied only for DHCP interfaces, while ToCore copies it back always.
  if (info.dhcpEnabled) r.dhcpServer = FromCore(info.dhcpServer);
  r.operStatus = info.operStatus;
  return r;
}

PcInterface ToCore(const IfaceRecord& r) {
  PcInterface info;
  info.guid = r.guid;
  info.name = r.name;
  info.index = r.index;
  info.pnpInstanceId = r.pnpInstanceId;
  info.mediaSubType = r.mediaSubType;
  info.description = r.description;
  std::copy(r.mac.begin(), r.mac.end(), info.mac.begin());
  // The record's own mask field is not carried back; each address brings its mask.
  for (const auto& a : r.addresses) info.addresses.emplace_back(ToCore(a.address), ToCore(a.mask));
  info.gateway = ToCore(r.gateway);
  info.dhcpEnabled = r.dhcpEnabled;
  info.dhcpServer = ToCore(r.dhcpServer);
  info.operStatus = r.operStatus;
  return info;
}

PcNetwork& Net() { return SystemPcNetwork(); }

}  // namespace

void Log(const std::string& text, const std::string& value) { CLogFile().Write(text, value); }

std::string HostDirectory() { return GetHostDirectory(); }

std::optional<std::vector<IfaceRecord>> ReadInterfaces() {
  auto interfaces = Net().Interfaces();
  // A failed read gives nullopt, apart from an empty list; the loopback interface "lo" is left
  // out.
  if (!interfaces) return std::nullopt;
  std::vector<IfaceRecord> records;
  for (const auto& info : *interfaces)
    if (info.name != "lo") records.push_back(FromCore(info));
  return records;
}

void FlushArpCache(std::uint32_t ifIndex) {
#ifdef PELIX_SEARCH_HAS_NETLINK
  // Failures are swallowed; without the netlink header the call does nothing.
  try {
    routelynx::netcfg::NetlinkRoute().flushNeighbours(static_cast<int>(ifIndex));
  } catch (...) {
  }
#else
  (void)ifIndex;
#endif
}

std::optional<std::vector<AddressRow>> AddressTable() {
  auto table = Net().AddressTable();
  if (!table) return std::nullopt;
  std::vector<AddressRow> rows;
  for (const auto& row : *table) rows.push_back({FromCore(row.address), FromCore(row.mask), row.ifIndex});
  return rows;
}

std::vector<Ipv4> DnsServers(std::uint32_t ifIndex) {
  std::vector<Ipv4> servers;
  if (auto list = Net().DnsServers(ifIndex))
    for (auto server : *list) servers.push_back(FromCore(server));
  return servers;
}

std::optional<std::vector<std::uint32_t>> AdapterMediaSubTypes() {
  CEthAdapterList adapters;
  adapters.Load(Net());
  std::vector<std::uint32_t> media;
  for (const auto& adapter : adapters.Items()) media.push_back(adapter.mediaSubType);
  // Always returns a list, never nullopt.
  return media;
}

void EnableAllWiredAdapters() {
  CEthAdapterList adapters;
  adapters.Load(Net());
  CRollback journal(Net());
  adapters.EnableAllWired(Net(), journal);
}

void RecordActiveInterface(const IfaceRecord& iface) {
  CRollback(Net()).RecordSwitchedOn(iface.pnpInstanceId);
}

void SwitchInterfaceOff(const IfaceRecord& iface) {
  // Journalled first: nothing is switched off that the rollback would not switch on again.
  if (CRollback(Net()).RecordSwitchedOn(iface.pnpInstanceId)) CNetIface(ToCore(iface)).SetEnabled(Net(), false);
}

void SwitchInterfaceToDhcp(const IfaceRecord& iface) {
  // The interface parameters are journalled first; when that fails nothing is changed. Then the
  // address and DNS are set to DHCP.
  if (!CRollback(Net()).RecordInterfaceParams(iface.guid)) return;
  CNetsh::SetAddressDhcp(Net(), iface.name);
  CNetsh::SetDnsDhcp(Net(), iface.name);
}

bool AddAddress(IfaceRecord& iface, const Ipv4& address, const Ipv4& mask) {
  CNetIface core(ToCore(iface));
  CRollback journal(Net());
  if (!core.AddAddress(Net(), journal, ToCore(address), ToCore(mask))) return false;
  iface.addresses.push_back({address & mask, mask});
  return true;
}

bool CheckTcpPort(const Ipv4& address, unsigned port, unsigned timeoutMs) {
  // A time-out of 0 falls back to kConnectBoundMs.
  return pelix::CheckTcpPort(FormatIpv4(address), port, timeoutMs ? timeoutMs : kConnectBoundMs);
}

void FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port, unsigned timeoutMs) {
  std::vector<std::string> addresses;
  for (const auto& node : nodes) addresses.push_back(FormatIpv4(node.ip));
  pelix::FilterByOpenPort(addresses, port, timeoutMs, [&](const std::string& address) {
    // Each address the core filter hands back erases the first node whose formatted IP matches it,
    // so duplicates of one IP go one per call.
    auto found = std::find_if(nodes.begin(), nodes.end(), [&](const CNetNode& n) { return FormatIpv4(n.ip) == address; });
    if (found != nodes.end()) nodes.erase(found);
  });
}

}  // namespace pelix::search::pcside
