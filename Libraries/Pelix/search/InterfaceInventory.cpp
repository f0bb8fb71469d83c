/*
 * Keeps the PC's interface list and walks it with keep-last cursors; the address, DNS, scan and
 * service members all act on the interface that cursor currently holds. A scan runs NetInit, any
 * NetAdd* calls, then NetScan, after which NetFirst/NetNext choose a network and NetNodeFirst
 * gathers its nodes.
 */
#include "Libraries/Pelix/search/InterfaceInventory.h"

namespace pelix::search {

void InterfaceInventory::IfaceFirst() {
  interfaces_ = RefreshInterfaces(host_);
  // On an empty refresh the cursor keeps the interface it held before, while IfaceEof turns true.
  ifaceCursor_.First(interfaces_);
}

void InterfaceInventory::DnsFirst() {
  // Follows the interface cursor, so call it after IfaceFirst or IfaceNext.
  dns_ = host_.DnsServers(Current().index);
  dnsCursor_.First(dns_);
}

void InterfaceInventory::NetInit() {
  scan_.makerFilter = false;
  scan_.iface = Current();
  scan_.networks.clear();
  scan_.nodes.clear();
  // Resets the timings to these values, so changes made through Timings() must come after NetInit.
  scan_.timings = {1000, 1000, 1000, 1000, 1000};
}

void InterfaceInventory::NetAddAddressDefault(const std::string& ip, const std::string& mask) {
  scan_.AddNetwork(ParseIpv4(ip), ParseIpv4(mask), NetworkOrigin::Fixed);
  scan_.RemoveDuplicateNetworks();
}

void InterfaceInventory::NetAddAddressesDHCP() {
  scan_.AddDhcpNetworks(host_);
  scan_.RemoveDuplicateNetworks();
}

void InterfaceInventory::NetAddAddressesHost() {
  scan_.AddInterfaceNetworks();
  scan_.RemoveDuplicateNetworks();
}

void InterfaceInventory::NetScan() {
  scan_.RemoveDuplicateNetworks();
  scan_.AddTemporaryAddresses(host_);
  scan_.ScanInterfaces(host_);
  // Drops nodes that do not answer on TCP port 23, waiting the scan's port-scan time-out.
  if (checkTelnetPort_) host_.FilterByOpenPort(scan_.nodes, 23, scan_.timings.timeOutPortScan);
}

void InterfaceInventory::NetNodeFirst() {
  networkNodes_.clear();
  const auto& network = CurrentNetwork();
  for (const auto& node : scan_.nodes)
    if ((node.ip & network.mask) == network.network) networkNodes_.push_back(node);
  nodeCursor_.First(networkNodes_);
}

std::string InterfaceInventory::NetNodeVendor() {
  return host_.IsMakerMac(CurrentNode().mac) ? "Orvek" : "Unknown";
}

bool InterfaceInventory::CheckPort(const std::string& ip, unsigned port, unsigned timeoutMs) {
  return host_.CheckTcpPort(ParseIpv4(ip), port, timeoutMs);
}

std::string InterfaceInventory::GetUnusedIP(const std::string& subnet, unsigned startLastOctet) {
  const CScanSettings timings{2000, 1000, 1000, 1000, 1000};
  const auto found = search::GetUnusedIP(host_, Current(), ParseIpv4(subnet) & kClassCMask,
                                         startLastOctet, false, timings);
  return found.value_or(Ipv4Address{}).ToString();
}

bool InterfaceInventory::CheckServerDHCP() {
  const CScanSettings timings{2000, 4000, 1000, 1000, 1000};
  return CheckServersDHCP(host_, Current(), timings);
}

void InterfaceInventory::AddIP(const std::string& ip, const std::string& mask) {
  const Ipv4Address address = ParseIpv4(ip);
  auto& current = ifaceCursor_.Current();
  // Skips when a non-zero own address shares a network with the new one under its own mask; the
  // host gets the cursor's copy, not the entry in interfaces_.
  for (const auto& own : current.addresses)
    if (!IsZero(own.address) && SameNetwork(own.address, address, own.mask)) return;
  host_.AddAddress(current, address, ParseIpv4(mask));
}

bool InterfaceInventory::SetDhcpOnGetNewIP(const std::string& mac, const std::string& ip,
                                           const std::string& login, const std::string& password,
                                           unsigned timeoutSeconds, std::string& newIp) {
  Ipv4Address learnt{};
  DhcpSwitchRequest request;
  request.iface = Current();
  request.deviceMac = ParseMac(mac).value_or(MacAddress{});
  request.deviceIp = ParseIpv4(ip);
  request.login = login;
  request.password = password;
  request.timeoutSeconds = timeoutSeconds;
  const bool ok =
      !IsZero(request.deviceMac) && R5300TMV_SetDHCPOn_GetNewIP(host_, telnet_, request, learnt);
  newIp = learnt.ToString();
  return ok;
}

}  // namespace pelix::search
