/*
 * Provides the steps of an interface scan: listing the PC's interfaces, finding its addresses,
 * probing for a free address, and CScanContext, which gathers the networks to search on one
 * interface. A caller fills networks, calls RemoveDuplicateNetworks, then AddTemporaryAddresses so
 * the PC holds an address in each network, and finally ScanInterfaces, which appends ARP answers
 * to nodes. All platform access goes through SearchHost.
 */
#include "Libraries/Pelix/search/CScanContext.h"

#include <algorithm>

namespace pelix::search {
namespace {

// Status values 0 to 5 pick a text in table order; any other value logs an empty line.
const char* OperStatusText(std::uint32_t status) {
  static const char* const texts[] = {
      "OperStatus: IF_OPER_STATUS_NON_OPERATIONAL LAN adapter has been disabled, for example "
      "because of an address conflict.",
      "OperStatus: IF_OPER_STATUS_UNREACHABLE WAN adapter that is not connected.",
      "OperStatus: IF_OPER_STATUS_DISCONNECTED For LAN adapters: network cable disconnected. For "
      "WAN adapters: no carrier.",
      "OperStatus: IF_OPER_STATUS_CONNECTING WAN adapter that is in the process of connecting.",
      "OperStatus: IF_OPER_STATUS_CONNECTED WAN adapter that is connected to a remote peer.",
      "OperStatus: IF_OPER_STATUS_OPERATIONAL Default status for LAN adapters"};
  return status < 6 ? texts[status] : "";
}

void LogAdapter(SearchHost& host, const IfaceRecord& i) {
  // An interface with no addresses logs a default-constructed AddressWithMask.
  const AddressWithMask first = i.addresses.empty() ? AddressWithMask{} : i.addresses.front();
  host.Log("Adapter Name: ", i.name);
  host.Log("Adapter Desc: ", i.description);
  host.Log("IP Address: ", first.address.ToString());
  host.Log("IP Mask: ", first.mask.ToString());
  host.Log("Gateway: ", i.gateway.ToString());
  if (i.dhcpEnabled) {
    host.Log("DHCP Enabled: Yes");
    host.Log("DHCP Server: ", i.dhcpServer.ToString());
  } else {
    host.Log("DHCP Enabled: No");
  }
  host.Log("Have Wins: No");  // the platform has no WINS
  host.Log("Description: " + i.description);
  host.Log(OperStatusText(i.operStatus));
  host.Log("Adding IP addresses");
}

}  // namespace

std::vector<IfaceRecord> RefreshInterfaces(SearchHost& host) {
  host.Log("REFRESH_INTERFAICES_LIST");
  std::vector<IfaceRecord> list;
  auto interfaces = host.ReadInterfaces();
  if (!interfaces) return list;
  for (auto& record : *interfaces) {
    LogAdapter(host, record);
    // An address-less interface gets one default-constructed entry, so every listed record has at
    // least one address.
    if (record.addresses.empty()) record.addresses.push_back({});
    host.Log("ClearARPTable");
    // The ARP cache is flushed for every record, including the wireless ones dropped just below.
    host.FlushArpCache(record.index);
    if (record.mediaSubType == kMediaWireless && IsZero(record.mac)) continue;
    list.push_back(std::move(record));
  }
  return list;
}

std::optional<AddressWithMask> FindAddressInNetwork(SearchHost& host, const IfaceRecord& iface,
                                                    const Ipv4Address& address) {
  if (auto table = host.AddressTable())
    for (const auto& row : *table)
      if (row.ifIndex == iface.index && !IsZero(row.address) &&
          SameNetwork(row.address, address, row.mask))
        return AddressWithMask{row.address, row.mask};
  return std::nullopt;
}

bool IsLocalAddress(SearchHost& host, const Ipv4Address& address) {
  // Searches the rows of every interface, not one.
  if (auto table = host.AddressTable())
    for (const auto& row : *table)
      if (!IsZero(row.address) && row.address == address) return true;
  return false;
}

bool CheckServersDHCP(SearchHost& host, const IfaceRecord& iface, const CScanSettings& timings) {
  host.Log("CheckServersDHCP SnifferDHCPDiscover");
  std::vector<CNetNode> servers;
  // Only whether any server answered matters; the server nodes are discarded.
  host.SnifferDHCPDiscover(iface, false, timings, servers);
  return !servers.empty();
}

std::optional<Ipv4Address> GetUnusedIP(SearchHost& host, const IfaceRecord& iface,
                                       const Ipv4Address& network, unsigned startHost, bool reuse,
                                       const CScanSettings& timings) {
  // With reuse, the interface's own address in the network is returned without any ARP probe.
  if (reuse)
    if (auto own = FindAddressInNetwork(host, iface, network)) return own->address;
  if (startHost >= 255) return std::nullopt;
  // At most six candidates, never past host 254: startHost 60 tries .60 to .65, while startHost
  // 252 tries only .252 to .254. The network's last octet is replaced whatever its mask.
  for (unsigned h = startHost; h < startHost + 6 && h <= 254; ++h) {
    const Ipv4Address candidate{network[0], network[1], network[2], static_cast<std::uint8_t>(h)};
    if (IsLocalAddress(host, candidate)) continue;
    std::vector<CNetNode> answers;
    host.SnifferARP(iface, {{candidate, kClassCMask}}, ArpSender::ProbeEachAddress, false, timings,
                    answers);
    // Only an answer from the candidate itself marks it taken; answers from other addresses are
    // ignored.
    const bool taken = std::any_of(answers.begin(), answers.end(),
                                   [&](const CNetNode& n) { return n.ip == candidate; });
    if (!taken) return candidate;
  }
  return std::nullopt;
}

void CScanContext::AddNetwork(const Ipv4Address& address, const Ipv4Address& mask,
                              NetworkOrigin origin) {
  networks.push_back({address & mask, mask, origin});
}

void CScanContext::AddInterfaceNetworks() {
  for (const auto& a : iface.addresses) AddNetwork(a.address, a.mask, NetworkOrigin::OwnAddress);
}

void CScanContext::AddDhcpNetworks(SearchHost& host) {
  std::vector<CNetNode> servers;
  host.SnifferDHCPDiscover(iface, false, timings, servers);
  for (const auto& server : servers) AddNetwork(server.ip, server.mask, NetworkOrigin::DhcpServer);
}

// The first entry for each network is kept, so the order of the Add calls decides which mask and
// origin survive.
void CScanContext::RemoveDuplicateNetworks() {
  std::vector<CScanNetwork> kept;
  for (const auto& n : networks)
    if (std::none_of(kept.begin(), kept.end(),
                     [&](const CScanNetwork& k) { return k.network == n.network; }))
      kept.push_back(n);
  networks = std::move(kept);
}

void CScanContext::AddTemporaryAddresses(SearchHost& host) {
  for (const auto& n : networks) {
    // 0.0.0.0 stands for "no address"; it is no network the PC could join.
    if (IsZero(n.network) || FindAddressInNetwork(host, iface, n.network)) continue;
    // Probing starts at host 60, and the interface's existing address is reused when it has one; a
    // network with no free candidate gets no address.
    if (auto address = GetUnusedIP(host, iface, n.network, 60, true, timings))
      host.AddAddress(iface, *address, kClassCMask);
  }
}

void CScanContext::ScanInterfaces(SearchHost& host) {
  // nodes is only appended to here; clearing it is up to the caller.
  for (const auto& n : networks)
    host.SnifferARP(iface, {{n.network, n.mask}}, ArpSender::SubnetSweep, makerFilter, timings,
                    nodes);
}

}  // namespace pelix::search
