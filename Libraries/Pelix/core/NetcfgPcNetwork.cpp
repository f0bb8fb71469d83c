/*
 * Implements the PC network interface on the platform's network control layer. Each method builds
 * a fresh Layer over the environment's registry, asks it one question, and maps its records and
 * statuses into the PcNetwork types and status codes. Failures come back as nothing, false or
 * kStatusFailed; where Logged is used, the layer's reason is also written to the search log. An
 * interface's DNS resolver state is packed into one journal line and unpacked again when it is
 * restored.
 */
#include "Libraries/Pelix/core/NetcfgPcNetwork.h"

#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/HostDirectory.h"

#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/IniFile.h"
#include "Platform/win/Registry.h"
#include "Platform/win/TextConv.h"

#include <cstdlib>
#include <map>
#include <strings.h>

namespace pelix::core {

namespace nc = platform::netcfg;

namespace {

// Links the user names in Pelix.ini, section [Links], to count as adapters of the PC although no
// bus device backs them: "<link name>=wired" or "=wireless". Other values are logged and left out.
std::map<std::string, unsigned> NamedPhysicalLinks() {
  // A missing or unreadable Pelix.ini is logged and gives an empty map, so no named links are
  // added.
  std::map<std::string, unsigned> named;
  try {
    platform::win::IniFile file(GetHostDirectory() + "Pelix.ini");
    for (const auto& [name, media] : file.ReadSectionValues("Links")) {
      // strcasecmp ignores case, so "Wired" and "WIRED" both count as wired.
      if (strcasecmp(media.c_str(), "wired") == 0) {
        named[name] = nc::MediaWired;
      } else if (strcasecmp(media.c_str(), "wireless") == 0) {
        named[name] = nc::MediaWireless;
      } else {
        CLogFile().Write("Pelix.ini [Links]: neither wired nor wireless, ignored: ", name);
      }
    }
  } catch (const platform::win::IniFileError& e) {
    CLogFile().Write("Pelix.ini not read: ", e.what());
  }
  return named;
}

// The network layer over the registry of the environment, for one call.
class Layer {
 public:
  // registry_ is declared before network_, so it is built first, and the pointer that Settings
  // stores points at a live member for the whole life of the Layer.
  Layer()
      : registry_(platform::win::Registry::FolderFromEnvironment()),
        network_(Settings(registry_)) {}
  nc::NetworkControl* operator->() { return &network_; }

 private:
  // Each environment override is taken only when it is set and non-empty. DHCP log lines go to the
  // search log, and the system resolver is always requested.
  static nc::PcNetworkSettings Settings(platform::win::Registry& registry) {
    nc::PcNetworkSettings s;
    s.registry = &registry;
    if (const char* state = std::getenv("ROUTELYNX_NETCFG_STATE"); state && *state)
      s.dhcp.stateDirectory = state;
    if (const char* event = std::getenv("ROUTELYNX_NETCFG_DHCP_EVENT"); event && *event)
      s.dhcp.eventProgram = event;
    s.dhcp.log = [](const std::string& line) { CLogFile().Write(line); };
    s.physicalLinks = NamedPhysicalLinks();
    s.systemResolver = true;
    if (const char* resolver = std::getenv("ROUTELYNX_NETCFG_RESOLVER"); resolver && *resolver)
      s.resolverFile = resolver;
    return s;
  }
  platform::win::Registry registry_;
  nc::NetworkControl network_;
};

// The layer's reasons go to the search log; the callers see only success or failure.
bool Logged(const nc::Status& status, const char* what) {
  // Only a failure is logged, with the caller's prefix ahead of the layer's message.
  if (!status) CLogFile().Write(what, status.Message());
  return status.IsOk();
}

// Only Ethernet-type links match, so a non-Ethernet link with the same name is passed over; the
// first Ethernet match wins.
const nc::LinkInfo* FindByName(const std::vector<nc::LinkInfo>& links, const std::string& name) {
  for (const auto& l : links)
    if (l.name == name && l.IsEthernet()) return &l;
  return nullptr;
}

}  // namespace

std::optional<std::vector<PcInterface>> NetcfgPcNetwork::Interfaces() {
  Layer network;
  auto interfaces = network->Interfaces();
  if (!interfaces) return std::nullopt;
  return std::move(interfaces.value());
}

std::optional<std::vector<PcAdapter>> NetcfgPcNetwork::Adapters() {
  Layer network;
  auto adapters = network->Adapters();
  if (!adapters) return std::nullopt;
  std::vector<PcAdapter> out;
  for (const auto& a : adapters.value())
    out.push_back({a.hardwareId, a.description, a.mediaSubType, false});
  return out;
}

std::optional<std::vector<PcConnection>> NetcfgPcNetwork::Connections() {
  Layer network;
  auto links = network->Links();
  if (!links) return std::nullopt;
  std::vector<PcConnection> out;
  for (const auto& link : links.value())
    if (link.IsAdapter()) out.push_back({link.InstanceId(), link.name, link.adminUp});
  return out;
}

std::optional<std::string> NetcfgPcNetwork::PnpInstanceIdOfGuid(const std::string& guid) {
  // The GUID is turned into an interface name first, so an unknown GUID gives nothing without
  // opening the layer.
  auto name = nc::InterfaceNameFromGuid(guid);
  if (!name) return std::nullopt;
  Layer network;
  auto links = network->Links();
  if (!links) return std::nullopt;
  const nc::LinkInfo* link = FindByName(links.value(), *name);
  if (!link) return std::nullopt;
  return link->InstanceId();
}

int32_t NetcfgPcNetwork::SetConnectionEnabled(const std::string& name, bool enable) {
  Layer network;
  auto links = network->Links();
  if (!links) return kStatusFailed;
  const nc::LinkInfo* link = FindByName(links.value(), name);
  // A name with no Ethernet link gives kStatusNotFound before anything is switched.
  if (!link) return kStatusNotFound;
  // The full instance id of one link is contained in no other link's id.
  auto outcome = network->SetConnectionEnabled(link->InstanceId(), enable);
  switch (outcome.result) {
    case nc::SwitchResult::Switched:
    case nc::SwitchResult::Unchanged:  // the caller sees the unchanged state itself
      return kStatusOk;
    case nc::SwitchResult::NoMatch:
      return kStatusNotFound;
    case nc::SwitchResult::Failed:
      break;
  }
  // Only Failed reaches this point; its reason is logged and the caller sees kStatusFailed.
  CLogFile().Write("Switching failed: ", outcome.status.Message());
  return kStatusFailed;
}

std::optional<std::vector<PcAddressRow>> NetcfgPcNetwork::AddressTable() {
  Layer network;
  auto addresses = network->AddressTable();
  if (!addresses) return std::nullopt;
  std::vector<PcAddressRow> out;
  for (const auto& a : addresses.value())
    out.push_back({a.address, a.Mask(), static_cast<uint32_t>(a.index)});
  return out;
}

// ifIndex is cast back to the layer's int index. Unlike the DHCP calls, a failure here logs no
// reason.
bool NetcfgPcNetwork::AddAddress(uint32_t ifIndex, Ipv4Address address, Ipv4Address mask) {
  Layer network;
  return network->AddAddress(static_cast<int>(ifIndex), address, mask).IsOk();
}

// context is the number ContextOfAddress gave beforehand, which this class leaves at the default:
// the address in host order.
bool NetcfgPcNetwork::DeleteAddress(uint32_t context) {
  Layer network;
  return network->DeleteAddress(context).IsOk();
}

bool NetcfgPcNetwork::SetAddressDhcp(const std::string& connectionName) {
  Layer network;
  return Logged(network->SetAddressDhcp(connectionName), "Address by DHCP failed: ");
}

bool NetcfgPcNetwork::SetDnsDhcp(const std::string& connectionName) {
  Layer network;
  return Logged(network->SetDnsDhcp(connectionName), "DNS by DHCP failed: ");
}

std::optional<std::vector<Ipv4Address>> NetcfgPcNetwork::DnsServers(uint32_t ifIndex) {
  Layer network;
  auto servers = network->DnsServers(static_cast<int>(ifIndex));
  if (!servers) return std::nullopt;
  return servers.value();
}

bool NetcfgPcNetwork::ExportInterfaceSettings(const std::string& guid, const std::string& file) {
  // Export finds the interface by the name derived from the GUID, whereas import below hands the
  // GUID itself to the layer.
  auto name = nc::InterfaceNameFromGuid(guid);
  if (!name) return false;
  Layer network;
  return Logged(network->ExportSettings(*name, file), "Saving interface settings failed: ");
}

bool NetcfgPcNetwork::ImportInterfaceSettings(const std::string& guid, const std::string& file) {
  Layer network;
  return Logged(network->ImportSettings(guid, file), "Restoring interface settings failed: ");
}

namespace {

// "file:PATH" or "systemd-resolved": a journalled state is put back only into the target it
// was read from.
std::string TargetText(const nc::ResolverTarget& target) {
  // None gives the empty text, which ResolverState returns as no resolver to journal.
  switch (target.kind) {
    case nc::ResolverTarget::Kind::File:
      return "file:" + target.file;
    case nc::ResolverTarget::Kind::Resolved:
      return "systemd-resolved";
    case nc::ResolverTarget::Kind::None:
      break;
  }
  return {};
}

// Each byte becomes two lowercase digits, high nibble first, so the journal entry stays one line
// whatever the content holds: "ab" gives "6162".
std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> FromHex(const std::string& text) {
  // An odd length or any non-hex digit gives nothing, so a damaged entry is refused rather than
  // half read.
  if (text.size() % 2) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = platform::win::HexDigitValue(static_cast<unsigned char>(text[i]));
    const int low = platform::win::HexDigitValue(static_cast<unsigned char>(text[i + 1]));
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

}  // namespace

// The journal text: target, a blank, 1 or 0 (the file existed / the link had servers), a blank,
// the previous content in hexadecimal.
std::optional<std::string> NetcfgPcNetwork::ResolverState(const std::string& guid) {
  auto name = nc::InterfaceNameFromGuid(guid);
  if (!name) return std::nullopt;
  Layer network;
  const std::string target = TargetText(network->CurrentResolverTarget());
  if (target.empty()) return std::string();
  auto state = network->ResolverStateOf(*name);
  // A read failure is logged and gives nothing, which the caller can tell apart from the empty
  // text of no resolver.
  if (!Logged(state.IsOk() ? nc::Status::Ok() : state.Status(),
              "Reading the DNS resolver failed: "))
    return std::nullopt;
  // For example, target "file:/etc/resolv.conf" with an existing file holding "ab" gives
  // "file:/etc/resolv.conf 1 6162".
  return target + " " + (state.value().existed ? "1" : "0") + " " + ToHex(state.value().text);
}

bool NetcfgPcNetwork::RestoreResolverState(const std::string& guid, const std::string& text) {
  auto name = nc::InterfaceNameFromGuid(guid);
  // An empty text means nothing to restore and counts as success; a non-empty text for an unknown
  // GUID gives false.
  if (!name || text.empty()) return text.empty();
  Layer network;
  // The target may hold blanks (a file path); the other two fields never do.
  const auto second = text.rfind(' ');
  // The fields are split from the right: the last blank starts the hex content and the one before
  // it the 0/1 flag, with the target before that. With fewer than two blanks, first stays npos and
  // the text is refused below.
  const auto first =
      second == std::string::npos || second == 0 ? std::string::npos : text.rfind(' ', second - 1);
  const std::string target = text.substr(0, first);
  std::optional<std::string> content =
      first == std::string::npos ? std::nullopt : FromHex(text.substr(second + 1));
  const std::string existed =
      first == std::string::npos ? "" : text.substr(first + 1, second - first - 1);
  if (!content || (existed != "0" && existed != "1")) {
    CLogFile().Write("Rollback: DNS resolver state not readable: ", text);
    return false;
  }
  // A target that no longer matches is logged and gives false, and nothing is written to either
  // resolver.
  if (target != TargetText(network->CurrentResolverTarget())) {
    CLogFile().Write("Rollback: DNS resolver changed since its state was saved: ", target);
    return false;
  }
  return Logged(network->RestoreResolver(*name, {existed == "1", *content}),
                "Restoring the DNS resolver failed: ");
}

// On failure the layer's error number goes to error and the result is nothing; on success error is
// left untouched.
std::optional<std::vector<DialupConnection>> NetcfgPcNetwork::DialupConnections(int& error) {
  Layer network;
  auto connections = network->DialupConnections();
  if (!connections) {
    error = connections.Status().ErrorNumber();
    return std::nullopt;
  }
  std::vector<DialupConnection> out;
  for (const auto& c : connections.value()) out.push_back({c.name, c.deviceType});
  return out;
}

}  // namespace pelix::core
