/*
 * Finds a SIP adapter from the PC. The constructor walks the search server's interface list and
 * stops on the first identifier that matches adapterId, ignoring case. That Pelix.Iface object
 * then answers the DHCP queries, switches the adapter to DHCP or picks a free address.
 * FindDeviceByMac and ScanForDeviceMac each build such an object and pass it to ScanForDevice,
 * which sets up and runs a network scan on that same object and walks its networks and nodes for a
 * wanted MAC. PcDnsServers and SameNetworkByText work on text alone, without the server.
 */
#include "Ordana/steps/shared/AdapterInterface.h"

#include <QString>

#include <algorithm>

#include "Ordana/steps/shared/MacClone.h"
#include "Platform/net/Ipv4Address.h"

namespace sipadapter {

namespace {

// QString folds case for the comparison, so "ETH0" and "eth0" match.
bool SameText(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).toLower() == QString::fromStdString(b).toLower();
}

// A flag the server cannot give ends a walk, as the end of the list does.
bool AtEnd(const PelixResult<bool>& eof) { return !eof || eof.Value; }

// Any text that Ipv4Address::Parse rejects counts as no address.
bool Dotted(const std::string& address) {
  return platform::net::Ipv4Address::Parse(address).has_value();
}

}  // namespace

AdapterInterface::AdapterInterface(const std::string& adapterId, const Log& log) {
  // A creation error leaves found_ false, so every call that checks Found() refuses later.
  if (!iface_.CreateError().empty()) {
    log("Pelix.Iface: " + iface_.CreateError());
    return;
  }
  // The return inside the loop leaves the walk stopped on the matching entry; with no match the
  // walk has run to its end.
  for (iface_.IFACE_First(); !AtEnd(iface_.IFACE_EOF()); iface_.IFACE_Next()) {
    const PelixResult<std::string> id = iface_.IFACE_InterfaceID();
    // An entry whose identifier cannot be read is skipped, and the walk goes on.
    if (id && SameText(id.Value, adapterId)) {
      found_ = true;
      return;
    }
  }
  log("The PC has no interface " + adapterId);
}

bool AdapterInterface::DhcpEnabled() {
  const PelixResult<bool> on = iface_.IFACE_DHCP_Enabled();
  // A read failure gives false, the same answer as DHCP switched off.
  return on && on.Value;
}

bool AdapterInterface::DhcpServerAnswers() {
  const PelixResult<bool> answers = iface_.IFACE_CheckServerDHCP();
  return answers && answers.Value;
}

std::optional<std::string> AdapterInterface::SwitchToDhcp(const std::string& mac,
                                                          const std::string& address,
                                                          const std::string& login,
                                                          const std::string& password) {
  const PelixResult<std::string> seen =
      iface_.IFACE_R5300TMV_SetDhcpOn_GetNewIP(mac, address, login, password, 10);
  // A reply that does not parse as an IPv4 address counts as not seen.
  if (!seen || !Dotted(seen.Value)) return std::nullopt;
  return seen.Value;
}

std::optional<std::string> AdapterInterface::UnusedAddress(const std::string& subnet,
                                                           const std::string& mask) {
  // Unlike the DHCP queries, this one checks found_ first.
  if (!found_) return std::nullopt;
  const PelixResult<std::string> unused = iface_.IFACE_GetUnusedIP(subnet, mask, 10);
  if (!unused) return std::nullopt;
  return unused.Value;
}

std::optional<std::string> FindDeviceByMac(const std::string& adapterId, const std::string& mac,
                                           bool ownDhcp, const Log& log) {
  AdapterInterface adapter(adapterId, log);
  // Short-circuit order: when ownDhcp is false, DhcpEnabled is never read, and when ownDhcp is
  // true and DHCP is on, the server is never asked.
  if (!adapter.Found() || (ownDhcp && adapter.DhcpEnabled()) || !adapter.DhcpServerAnswers())
    return std::nullopt;
  const std::optional<FoundDevice> found = ScanForDevice(adapter, {mac}, log);
  if (!found) return std::nullopt;
  return found->ip;
}

std::optional<std::string> ScanForDeviceMac(const std::string& adapterId, const std::string& mac,
                                            const Log& log) {
  AdapterInterface adapter(adapterId, log);
  // There are no DHCP checks here: the scan runs whatever serves the interface.
  const std::optional<FoundDevice> found = ScanForDevice(adapter, {mac}, log);
  if (!found) return std::nullopt;
  return found->ip;
}

std::optional<FoundDevice> ScanForDevice(AdapterInterface& adapter,
                                         const std::vector<std::string>& macs, const Log& log) {
  if (!adapter.Found()) return std::nullopt;
  PelixIface& iface = adapter.Iface();
  iface.NET_Init();
  iface.NET_ClearAddresses();
  iface.NET_AddAddressDefault("192.168.1.0", "255.255.255.0");
  iface.NET_AddAddressesDHCP();
  iface.NET_AddAddressesHost();
  iface.NET_CheckTelnetPort(false);
  iface.NET_FilterOrvek(false);
  iface.NET_SleepAfterScanBeforeFilter(1000);
  iface.NET_SleepInDeviceSearchAuto(1000);
  iface.NET_TimeOutPortScan(6000);
  iface.NET_TimeOutSnifferArp(100);
  iface.NET_TimeOutSnifferDhcpDiscover(500);
  if (const PelixDone scan = iface.NET_Scan(); !scan) {
    log("The scan for the device failed: " + scan.Error);
    return std::nullopt;
  }
  // The outer walk goes over networks and the inner one over the nodes of the current network. The
  // first match in that order wins, and the MAC returned is the entry of macs, not the node's own
  // spelling of it.
  for (iface.NET_First(); !AtEnd(iface.NET_EOF()); iface.NET_Next())
    for (iface.NET_NODE_First(); !AtEnd(iface.NET_NODE_EOF()); iface.NET_NODE_Next()) {
      const PelixResult<std::string> nodeMac = iface.NET_NODE_MAC();
      if (!nodeMac) continue;
      const auto sought = std::find_if(macs.begin(), macs.end(), [&](const std::string& mac) {
        return !mac.empty() && macclone::SameMac(nodeMac.Value, mac);
      });
      if (sought == macs.end()) continue;
      const PelixResult<std::string> ip = iface.NET_NODE_IP();
      // A matching node without a parseable address is passed over, so a later node with a sought
      // MAC can still be found.
      if (!ip || !Dotted(ip.Value)) continue;
      log("New IP: " + ip.Value);
      return FoundDevice{ip.Value, *sought};
    }
  return std::nullopt;
}

std::vector<std::string> PcDnsServers(const std::vector<PcAdapter>& adapters,
                                      const std::string& adapterId) {
  std::vector<std::string> servers;
  for (const PcAdapter& adapter : adapters) {
    // Only the first adapter with a matching identifier is used; the break ends the search after
    // it even when none of its servers passed.
    if (!SameText(adapter.interfaceId, adapterId)) continue;
    for (const std::string& server : adapter.dnsServers) {
      const auto address = platform::net::Ipv4Address::Parse(server);
      if (address && address->Bytes()[0] != 127) servers.push_back(server);
    }
    break;
  }
  return servers;
}

bool SameNetworkByText(const std::string& a, const std::string& b) {
  const std::size_t dotA = a.rfind('.'), dotB = b.rfind('.');
  if (dotA == std::string::npos || dotB == std::string::npos) return true;
  return a.substr(0, dotA) == b.substr(0, dotB);
}

}  // namespace sipadapter
