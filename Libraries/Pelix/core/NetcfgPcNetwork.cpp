#include "NetcfgPcNetwork.h"

#include "Platform/netcfg/NetlinkRoute.h"

#include <arpa/inet.h>
#include <cerrno>

namespace pelix {

namespace nc = routelynx::netcfg;

namespace {

Ipv4 toPelix(nc::Ipv4 hostOrder) { return htonl(hostOrder); }
nc::Ipv4 toNetcfg(Ipv4 networkOrder) { return ntohl(networkOrder); }

const nc::LinkInfo* findByName(const std::vector<nc::LinkInfo>& links, const std::string& name) {
  for (const auto& l : links)
    if (l.name == name) return &l;
  return nullptr;
}

}  // namespace

NetcfgPcNetwork::NetcfgPcNetwork() : route_(std::make_unique<nc::NetlinkRoute>()) {}
NetcfgPcNetwork::~NetcfgPcNetwork() = default;

std::optional<std::vector<PcInterface>> NetcfgPcNetwork::Interfaces() {
  std::lock_guard lock(mutex_);
  auto links = route_->links();
  auto addresses = route_->addresses();
  auto routes = route_->routes();
  if (!links || !addresses) return std::nullopt;
  std::vector<PcInterface> out;
  for (const auto& link : links.value()) {
    if (!link.isEthernet() || !link.adminUp) continue;
    PcInterface i;
    i.guid = link.guid();
    i.name = link.name;
    i.index = static_cast<uint32_t>(link.index);
    i.pnpInstanceId = link.instanceId();
    i.mediaSubType = link.mediaSubType;
    i.description = link.description();
    i.mac = link.mac;
    i.operStatus = link.operStatus;
    for (const auto& a : addresses.value()) {
      if (a.index != link.index) continue;
      i.addresses.emplace_back(toPelix(a.address), toPelix(a.mask()));
      if (a.expires()) i.dhcpEnabled = true;
    }
    if (routes) {
      for (const auto& r : routes.value())
        if (r.isDefault() && r.outIndex == link.index) {
          i.gateway = toPelix(r.gateway);
          break;
        }
    }
    out.push_back(std::move(i));
  }
  return out;
}

std::optional<std::vector<PcAdapter>> NetcfgPcNetwork::Adapters() {
  std::lock_guard lock(mutex_);
  auto links = route_->links();
  if (!links) return std::nullopt;
  std::vector<PcAdapter> out;
  for (const auto& link : links.value())
    if (link.isEthernet()) out.push_back({link.hardwareId(), link.description(), link.mediaSubType, link.loopback});
  return out;
}

std::optional<std::vector<PcConnection>> NetcfgPcNetwork::Connections() {
  std::lock_guard lock(mutex_);
  auto links = route_->links();
  if (!links) return std::nullopt;
  std::vector<PcConnection> out;
  for (const auto& link : links.value())
    if (link.isEthernet()) out.push_back({link.instanceId(), link.name, link.adminUp});
  return out;
}

std::optional<std::string> NetcfgPcNetwork::PnpInstanceIdOfGuid(const std::string& guid) {
  auto name = nc::interfaceNameFromGuid(guid);
  if (!name) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto links = route_->links();
  if (!links) return std::nullopt;
  const nc::LinkInfo* link = findByName(links.value(), *name);
  if (!link || !link->isEthernet()) return std::nullopt;
  return link->instanceId();
}

int32_t NetcfgPcNetwork::SetConnectionEnabled(const std::string& name, bool enable) {
  std::lock_guard lock(mutex_);
  auto links = route_->links();
  if (!links) return kStatusFailed;
  const nc::LinkInfo* link = findByName(links.value(), name);
  if (!link || !link->isEthernet()) return kStatusNotFound;
  return route_->setLinkUp(link->index, enable) ? kStatusOk : kStatusFailed;
}

std::optional<std::vector<PcAddressRow>> NetcfgPcNetwork::AddressTable() {
  std::lock_guard lock(mutex_);
  auto addresses = route_->addresses();
  if (!addresses) return std::nullopt;
  std::vector<PcAddressRow> out;
  for (const auto& a : addresses.value())
    out.push_back({toPelix(a.address), toPelix(a.mask()), static_cast<uint32_t>(a.index)});
  return out;
}

bool NetcfgPcNetwork::AddAddress(uint32_t ifIndex, Ipv4 address, Ipv4 mask) {
  auto prefix = nc::prefixFromMask(toNetcfg(mask));
  if (!prefix || ifIndex == 0) return false;
  std::lock_guard lock(mutex_);
  return route_->addAddress(static_cast<int>(ifIndex), toNetcfg(address), *prefix).isOk();
}

bool NetcfgPcNetwork::DeleteAddress(uint32_t context) {
  // The context of an added address is the address itself (host order), so it can be found again
  // after a restart of the program.
  std::lock_guard lock(mutex_);
  auto addresses = route_->addresses();
  if (!addresses || context == 0) return false;
  for (const auto& a : addresses.value())
    if (a.address == context) return route_->deleteAddress(a.index, a.address, a.prefixLength).isOk();
  return false;
}

bool NetcfgPcNetwork::SetAddressDhcp(const std::string&) { return false; }
bool NetcfgPcNetwork::SetDnsDhcp(const std::string&) { return false; }
std::optional<std::vector<Ipv4>> NetcfgPcNetwork::DnsServers(uint32_t) { return std::nullopt; }
bool NetcfgPcNetwork::ExportInterfaceSettings(const std::string&, const std::string&) { return false; }
bool NetcfgPcNetwork::ImportInterfaceSettings(const std::string&, const std::string&) { return false; }

std::optional<std::vector<DialupConnection>> NetcfgPcNetwork::DialupConnections(int& error) {
  error = ENOSYS;
  return std::nullopt;
}

}  // namespace pelix
