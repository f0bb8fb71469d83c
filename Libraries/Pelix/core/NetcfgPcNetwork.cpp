#include "NetcfgPcNetwork.h"

#include "CLogFile.h"
#include "HostDirectory.h"

#include "Platform/netcfg/PcNetwork.h"
#include "Platform/win/IniFile.h"
#include "Platform/win/Registry.h"

#include <cstdlib>
#include <map>
#include <strings.h>

namespace pelix {

namespace nc = routelynx::netcfg;

namespace {

// Links the user names in Pelix.ini, section [Links], to count as adapters of the PC although no
// bus device backs them: "<link name>=wired" or "=wireless". Other values are logged and left out.
std::map<std::string, unsigned> NamedPhysicalLinks() {
  std::map<std::string, unsigned> named;
  try {
    platform::IniFile file(GetHostDirectory() + "Pelix.ini");
    for (const auto& [name, media] : file.ReadSectionValues("Links")) {
      if (strcasecmp(media.c_str(), "wired") == 0) {
        named[name] = nc::MediaWired;
      } else if (strcasecmp(media.c_str(), "wireless") == 0) {
        named[name] = nc::MediaWireless;
      } else {
        CLogFile().Write("Pelix.ini [Links]: neither wired nor wireless, ignored: ", name);
      }
    }
  } catch (const platform::IniFileError& e) {
    CLogFile().Write("Pelix.ini not read: ", e.what());
  }
  return named;
}

// The network layer over the registry of the environment, for one call.
class Layer {
 public:
  Layer() : registry_(platform::Registry::FolderFromEnvironment()), network_(settings(registry_)) {}
  nc::PcNetwork* operator->() { return &network_; }

 private:
  static nc::PcNetworkSettings settings(platform::Registry& registry) {
    nc::PcNetworkSettings s;
    s.registry = &registry;
    if (const char* state = std::getenv("ROUTELYNX_NETCFG_STATE"); state && *state) s.dhcp.stateDirectory = state;
    if (const char* event = std::getenv("ROUTELYNX_NETCFG_DHCP_EVENT"); event && *event) s.dhcp.eventProgram = event;
    s.physicalLinks = NamedPhysicalLinks();
    return s;
  }
  platform::Registry registry_;
  nc::PcNetwork network_;
};

// The layer's reasons go to the search log; the callers see only success or failure.
bool logged(const nc::Status& status, const char* what) {
  if (!status) CLogFile().Write(what, status.message());
  return status.isOk();
}

const nc::LinkInfo* findByName(const std::vector<nc::LinkInfo>& links, const std::string& name) {
  for (const auto& l : links)
    if (l.name == name && l.isEthernet()) return &l;
  return nullptr;
}

}  // namespace

std::optional<std::vector<PcInterface>> NetcfgPcNetwork::Interfaces() {
  Layer network;
  auto interfaces = network->interfaces();
  if (!interfaces) return std::nullopt;
  std::vector<PcInterface> out;
  for (const auto& entry : interfaces.value()) {
    const nc::LinkInfo& link = entry.link;
    PcInterface i;
    i.guid = link.guid();
    i.name = link.name;
    i.index = static_cast<uint32_t>(link.index);
    i.pnpInstanceId = link.instanceId();
    i.mediaSubType = link.mediaSubType;
    i.description = link.description();
    i.mac = link.mac;
    i.operStatus = link.operStatus;
    for (const auto& [address, mask] : entry.addresses) i.addresses.emplace_back(InAddrFromHostOrder(address), InAddrFromHostOrder(mask));
    i.gateway = InAddrFromHostOrder(entry.gateway);
    i.dhcpEnabled = entry.dhcpEnabled;
    i.dhcpServer = InAddrFromHostOrder(entry.dhcpServer);
    out.push_back(std::move(i));
  }
  return out;
}

std::optional<std::vector<PcAdapter>> NetcfgPcNetwork::Adapters() {
  Layer network;
  auto adapters = network->adapters();
  if (!adapters) return std::nullopt;
  std::vector<PcAdapter> out;
  for (const auto& a : adapters.value()) out.push_back({a.hardwareId, a.description, a.mediaSubType, false});
  return out;
}

std::optional<std::vector<PcConnection>> NetcfgPcNetwork::Connections() {
  Layer network;
  auto links = network->links();
  if (!links) return std::nullopt;
  std::vector<PcConnection> out;
  for (const auto& link : links.value())
    if (link.isAdapter()) out.push_back({link.instanceId(), link.name, link.adminUp});
  return out;
}

std::optional<std::string> NetcfgPcNetwork::PnpInstanceIdOfGuid(const std::string& guid) {
  auto name = nc::interfaceNameFromGuid(guid);
  if (!name) return std::nullopt;
  Layer network;
  auto links = network->links();
  if (!links) return std::nullopt;
  const nc::LinkInfo* link = findByName(links.value(), *name);
  if (!link) return std::nullopt;
  return link->instanceId();
}

int32_t NetcfgPcNetwork::SetConnectionEnabled(const std::string& name, bool enable) {
  Layer network;
  auto links = network->links();
  if (!links) return kStatusFailed;
  const nc::LinkInfo* link = findByName(links.value(), name);
  if (!link) return kStatusNotFound;
  // The full instance id of one link is contained in no other link's id.
  auto outcome = network->setConnectionEnabled(link->instanceId(), enable);
  switch (outcome.result) {
    case nc::SwitchResult::Switched:
    case nc::SwitchResult::Unchanged:  // the caller sees the unchanged state itself
      return kStatusOk;
    case nc::SwitchResult::NoMatch:
      return kStatusNotFound;
    case nc::SwitchResult::Failed:
      break;
  }
  CLogFile().Write("Switching failed: ", outcome.status.message());
  return kStatusFailed;
}

std::optional<std::vector<PcAddressRow>> NetcfgPcNetwork::AddressTable() {
  Layer network;
  auto addresses = network->addressTable();
  if (!addresses) return std::nullopt;
  std::vector<PcAddressRow> out;
  for (const auto& a : addresses.value())
    out.push_back({InAddrFromHostOrder(a.address), InAddrFromHostOrder(a.mask()), static_cast<uint32_t>(a.index)});
  return out;
}

bool NetcfgPcNetwork::AddAddress(uint32_t ifIndex, InAddr address, InAddr mask) {
  Layer network;
  return network->addAddress(static_cast<int>(ifIndex), InAddrToHostOrder(address), InAddrToHostOrder(mask)).isOk();
}

bool NetcfgPcNetwork::DeleteAddress(uint32_t context) {
  Layer network;
  return network->deleteAddress(context).isOk();
}

bool NetcfgPcNetwork::SetAddressDhcp(const std::string& connectionName) {
  Layer network;
  return logged(network->setAddressDhcp(connectionName), "Address by DHCP failed: ");
}

bool NetcfgPcNetwork::SetDnsDhcp(const std::string& connectionName) {
  Layer network;
  return logged(network->setDnsDhcp(connectionName), "DNS by DHCP failed: ");
}

std::optional<std::vector<InAddr>> NetcfgPcNetwork::DnsServers(uint32_t ifIndex) {
  Layer network;
  auto servers = network->dnsServers(static_cast<int>(ifIndex));
  if (!servers) return std::nullopt;
  std::vector<InAddr> out;
  for (auto s : servers.value()) out.push_back(InAddrFromHostOrder(s));
  return out;
}

bool NetcfgPcNetwork::ExportInterfaceSettings(const std::string& guid, const std::string& file) {
  auto name = nc::interfaceNameFromGuid(guid);
  if (!name) return false;
  Layer network;
  return logged(network->exportSettings(*name, file), "Saving interface settings failed: ");
}

bool NetcfgPcNetwork::ImportInterfaceSettings(const std::string& guid, const std::string& file) {
  Layer network;
  return logged(network->importSettings(guid, file), "Restoring interface settings failed: ");
}

std::optional<std::vector<DialupConnection>> NetcfgPcNetwork::DialupConnections(int& error) {
  Layer network;
  auto connections = network->dialupConnections();
  if (!connections) {
    error = connections.status().errorNumber();
    return std::nullopt;
  }
  std::vector<DialupConnection> out;
  for (const auto& c : connections.value()) out.push_back({c.name, c.deviceType});
  return out;
}

}  // namespace pelix
