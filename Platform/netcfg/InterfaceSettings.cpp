#include "Platform/netcfg/InterfaceSettings.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <sys/socket.h>
#include <fstream>
#include <map>
#include <sstream>

namespace platform::netcfg {
namespace {

constexpr std::string_view kInterfacesKey =
    "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";
constexpr std::string_view kPendingImportsKey = "SOFTWARE\\Routelynx\\netcfg\\PendingImports";

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::vector<std::string> splitList(std::string_view text, std::string_view separators = ", ") {
  std::vector<std::string> items;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!current.empty()) items.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) items.push_back(std::move(current));
  return items;
}

// Values as the registry holds them, before they are checked: name (lower case) -> strings.
using RawValues = std::map<std::string, std::vector<std::string>>;

Result<std::vector<Ipv4Address>> addressList(const RawValues& raw, const std::string& name) {
  std::vector<Ipv4Address> list;
  const auto it = raw.find(lower(name));
  if (it == raw.end()) return list;
  for (const auto& text : it->second) {
    for (const auto& item : splitList(text)) {
      const auto a = Ipv4Address::Parse(item);
      if (!a)
        return Status::failure(EINVAL,
                               name + " holds \"" + item + "\", which is not an IPv4 address");
      list.push_back(*a);
    }
  }
  return list;
}

const std::vector<std::string>& rawList(const RawValues& raw, const std::string& name) {
  static const std::vector<std::string> none;
  const auto it = raw.find(lower(name));
  return it == raw.end() ? none : it->second;
}

std::optional<unsigned> decimal(std::string_view digits, unsigned long limit) {
  if (digits.empty() || digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned long value = std::stoul(std::string(digits));
  return value <= limit ? std::optional<unsigned>(static_cast<unsigned>(value)) : std::nullopt;
}

// "destination/prefix gateway metric [table N] [proto N] [scope N] [type N] [onlink] [src A]",
// the destination a network of that prefix, every address of one family.
std::optional<StoredRoute> parseRoute(std::string_view text) {
  const std::vector<std::string> fields = splitList(text, " ");
  if (fields.size() < 3) return std::nullopt;
  const auto slash = fields[0].find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto destination = canonicalIpAddress(std::string_view(fields[0]).substr(0, slash));
  const auto gateway = canonicalIpAddress(fields[1]);
  const auto metric = decimal(fields[2], 0xffffffffUL);
  if (!destination || !gateway || !metric || gateway->first != destination->first)
    return std::nullopt;
  StoredRoute r;
  r.family = destination->first;
  const auto prefix =
      decimal(std::string_view(fields[0]).substr(slash + 1), r.family == AF_INET ? 32 : 128);
  if (!prefix) return std::nullopt;
  if (r.family == AF_INET) {
    const Ipv4Address network = *Ipv4Address::Parse(destination->second);
    if (*prefix > 0 ? !(network & ~Ipv4Address::MaskFromPrefix(*prefix)).IsZero()
                    : !network.IsZero())
      return std::nullopt;
  } else {
    in6_addr network{};
    inet_pton(AF_INET6, destination->second.c_str(), &network);
    for (unsigned bit = *prefix; bit < 128; ++bit) {
      if (network.s6_addr[bit / 8] & (0x80 >> (bit % 8))) return std::nullopt;
    }
  }
  r.destination = destination->second + "/" + std::to_string(*prefix);
  const bool noGateway = gateway->second == "0.0.0.0" || gateway->second == "::";
  r.gateway = noGateway ? std::string() : gateway->second;
  r.metric = *metric;
  r.scope = noGateway ? 253 : 0;  // what the kernel picks for a route without a scope
  for (size_t i = 3; i < fields.size(); ++i) {
    const std::string& key = fields[i];
    if (key == "onlink") {
      r.onLink = true;
      continue;
    }
    if (i + 1 >= fields.size()) return std::nullopt;
    const std::string& value = fields[++i];
    if (key == "src") {
      const auto source = canonicalIpAddress(value);
      if (!source || source->first != r.family) return std::nullopt;
      r.source = source->second;
      continue;
    }
    unsigned* target = key == "table"   ? &r.table
                       : key == "proto" ? &r.protocol
                       : key == "scope" ? &r.scope
                       : key == "type"  ? &r.type
                                        : nullptr;
    const auto number = decimal(value, key == "table" ? 0xffffffffUL : 255);
    if (!target || !number) return std::nullopt;
    *target = *number;
  }
  return r;
}

std::string formatRoute(const StoredRoute& r) {
  const std::string none = r.family == AF_INET6 ? "::" : "0.0.0.0";
  std::string text = r.destination + " " + (r.gateway.empty() ? none : r.gateway) + " " +
                     std::to_string(r.metric) + " table " + std::to_string(r.table) + " proto " +
                     std::to_string(r.protocol) + " scope " + std::to_string(r.scope) + " type " +
                     std::to_string(r.type);
  if (r.onLink) text += " onlink";
  if (!r.source.empty()) text += " src " + r.source;
  return text;
}

// "address link-address".
std::optional<LinkNeighbour> parseNeighbour(std::string_view text) {
  const std::vector<std::string> fields = splitList(text, " ");
  if (fields.size() != 2) return std::nullopt;
  const auto address = canonicalIpAddress(fields[0]);
  const std::string& link = fields[1];
  const bool linkAddress =
      !link.empty() && link.size() <= 3 * 32 - 1 && (link.size() + 1) % 3 == 0 &&
      std::all_of(link.begin(), link.end(),
                  [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':'; });
  if (!address || !linkAddress) return std::nullopt;
  return LinkNeighbour{address->second, lower(link)};
}

// Each non-empty string of a multi-string value through the parser, into out.
template <typename Parser, typename T>
Status parseEach(const RawValues& raw, const std::string& name, Parser parse, const char* what,
                 std::vector<T>& out) {
  for (const auto& text : rawList(raw, name)) {
    if (text.empty()) continue;
    const auto item = parse(text);
    if (!item)
      return Status::failure(EINVAL, name + " holds \"" + text + "\", which is not " + what);
    out.push_back(*item);
  }
  return Status::ok();
}

Result<InterfaceSettings> settingsFrom(const RawValues& raw, bool enableDhcp) {
  InterfaceSettings s;
  s.enableDhcp = enableDhcp;
  auto addresses = addressList(raw, "IPAddress");
  auto masks = addressList(raw, "SubnetMask");
  auto gateways = addressList(raw, "DefaultGateway");
  auto servers = addressList(raw, "NameServer");
  auto dhcp = addressList(raw, "DhcpServer");
  for (const auto* r : {&addresses, &masks, &gateways, &servers, &dhcp}) {
    if (!*r) return r->status();
  }
  if (addresses.value().size() != masks.value().size())
    return Status::failure(EINVAL, "IPAddress and SubnetMask do not pair up");
  for (size_t i = 0; i < addresses.value().size(); ++i) {
    if (addresses.value()[i].IsZero() && masks.value()[i].IsZero())
      continue;  // Windows writes 0.0.0.0/0.0.0.0 for "no static address"
    if (addresses.value()[i].IsZero() || !masks.value()[i].PrefixOfMask())
      return Status::failure(
          EINVAL, "not a usable address and mask: " + addresses.value()[i].ToString() + " " +
                      masks.value()[i].ToString());
    s.addresses.emplace_back(addresses.value()[i], masks.value()[i]);
  }
  s.gateways = gateways.value();
  s.nameServers = servers.value();
  if (dhcp.value().size() > 1)
    return Status::failure(EINVAL, "DhcpServer holds more than one address");
  s.dhcpServer = dhcp.value().empty() ? Ipv4Address() : dhcp.value().front();
  if (auto read = parseEach(raw, "Routes", parseRoute, "a route", s.routes); !read) return read;
  if (auto read =
          parseEach(raw, "Neighbours", parseNeighbour, "\"address link-address\"", s.neighbours);
      !read)
    return read;
  if (auto read = parseEach(raw, "IPv6Address", canonicalIpv6Prefix, "an IPv6 address/prefix",
                            s.ipv6Addresses);
      !read)
    return read;
  return s;
}

std::vector<std::string> texts(const std::vector<Ipv4Address>& list) {
  std::vector<std::string> out;
  for (Ipv4Address a : list) out.push_back(a.ToString());
  return out;
}

Status checkGuid(std::string_view guid) {
  if (!isBracedGuid(guid))
    return Status::failure(EINVAL, "not an interface GUID: " + std::string(guid));
  return Status::ok();
}

}  // namespace

std::string InterfaceSettingsStore::keyPath(std::string_view guid) {
  return std::string(kInterfacesKey) + "\\" + std::string(guid);
}

Result<std::optional<InterfaceSettings>> InterfaceSettingsStore::load(std::string_view guid) const {
  if (auto s = checkGuid(guid); !s) return s;
  try {
    auto key = registry_.OpenReadOnly(platform::win::Hive::LocalMachine, keyPath(guid));
    if (!key) return std::optional<InterfaceSettings>{};
    RawValues raw;
    for (const auto& name : key->ValueNames()) {
      const auto type = key->ValueType(name);
      if (type == platform::win::RegistryValueType::MultiString)
        raw[lower(name)] = key->ReadMultiString(name);
      else if (type == platform::win::RegistryValueType::String ||
               type == platform::win::RegistryValueType::ExpandString)
        raw[lower(name)] = {key->ReadString(name)};
    }
    const bool dhcp = key->ValueType("EnableDHCP") == platform::win::RegistryValueType::Dword &&
                      key->ReadInt("EnableDHCP") != 0;
    auto settings = settingsFrom(raw, dhcp);
    if (!settings)
      return Status::failure(EINVAL, "the settings of " + std::string(guid) +
                                         " are damaged: " + settings.status().message());
    return std::optional<InterfaceSettings>(settings.value());
  } catch (const std::exception& e) {
    return Status::failure(EIO,
                           "cannot read the settings of " + std::string(guid) + ": " + e.what());
  }
}

Status InterfaceSettingsStore::save(std::string_view guid, const InterfaceSettings& s) {
  if (auto c = checkGuid(guid); !c) return c;
  try {
    auto key = registry_.Open(platform::win::Hive::LocalMachine, keyPath(guid), true);
    if (!key) return Status::failure(EACCES, "cannot write the settings of " + std::string(guid));
    std::vector<Ipv4Address> addresses, masks;
    for (const auto& [a, m] : s.addresses) {
      addresses.push_back(a);
      masks.push_back(m);
    }
    if (addresses.empty()) {
      addresses.emplace_back();
      masks.emplace_back();
    }
    key->WriteInt("EnableDHCP", s.enableDhcp ? 1 : 0);
    key->WriteMultiString("IPAddress", texts(addresses));
    key->WriteMultiString("SubnetMask", texts(masks));
    key->WriteMultiString("DefaultGateway", texts(s.gateways));
    std::string servers;
    for (const auto& t : texts(s.nameServers)) servers += (servers.empty() ? "" : ",") + t;
    key->WriteString("NameServer", servers);
    key->WriteString("DhcpServer", s.dhcpServer ? s.dhcpServer.ToString() : std::string());
    std::vector<std::string> routes;
    for (const auto& r : s.routes) routes.push_back(formatRoute(r));
    key->WriteMultiString("Routes", routes);
    key->WriteMultiString("IPv6Address", s.ipv6Addresses);
    std::vector<std::string> neighbours;
    for (const auto& n : s.neighbours) neighbours.push_back(n.address + " " + n.linkAddress);
    key->WriteMultiString("Neighbours", neighbours);
    return Status::ok();
  } catch (const std::exception& e) {
    return Status::failure(EIO,
                           "cannot write the settings of " + std::string(guid) + ": " + e.what());
  }
}

Status InterfaceSettingsStore::exportTo(std::string_view guid,
                                        const std::filesystem::path& file) const {
  if (auto c = checkGuid(guid); !c) return c;
  try {
    registry_.ExportKey(platform::win::Hive::LocalMachine, keyPath(guid), file);
    return Status::ok();
  } catch (const std::exception& e) {
    return Status::failure(EIO,
                           "cannot export the settings of " + std::string(guid) + ": " + e.what());
  }
}

Status InterfaceSettingsStore::importFrom(std::string_view guid,
                                          const std::filesystem::path& file) {
  if (auto c = checkGuid(guid); !c) return c;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Status::failure(ENOENT, "cannot open " + file.string());
  std::ostringstream text;
  text << in.rdbuf();

  std::vector<platform::win::RegistryChange> changes;
  try {
    changes = platform::win::ParseRegistryText(text.str(), file.string());
  } catch (const std::exception& e) {
    return Status::failure(EINVAL, e.what());
  }
  std::vector<std::string> expectedPath;
  for (const auto& part : platform::win::SplitKeyPath(keyPath(guid)))
    expectedPath.push_back(lower(part));
  const auto isOurKey = [&](const platform::win::RegistryChange& c) {
    if (c.hive != platform::win::Hive::LocalMachine || c.path.size() != expectedPath.size())
      return false;
    for (size_t i = 0; i < c.path.size(); ++i) {
      if (lower(c.path[i]) != expectedPath[i]) return false;
    }
    return true;
  };

  static const char* const known[] = {"enabledhcp",     "ipaddress",   "subnetmask",
                                      "defaultgateway", "nameserver",  "dhcpserver",
                                      "routes",         "ipv6address", "neighbours"};
  RawValues raw;
  bool enableDhcp = false;
  bool sawKey = false;
  for (const auto& c : changes) {
    if (!isOurKey(c) || c.kind == platform::win::RegistryChange::Kind::DeleteKey ||
        c.kind == platform::win::RegistryChange::Kind::DeleteValue)
      return Status::failure(
          EINVAL, file.string() + " changes more than the settings of " + std::string(guid));
    sawKey = true;
    if (c.kind != platform::win::RegistryChange::Kind::SetValue) continue;
    const std::string name = lower(c.value.name);
    if (std::find(std::begin(known), std::end(known), name) == std::end(known))
      return Status::failure(EINVAL,
                             file.string() + " holds an unknown value \"" + c.value.name + "\"");
    const auto type = static_cast<platform::win::RegistryValueType>(c.value.type);
    if (name == "enabledhcp") {
      if (type != platform::win::RegistryValueType::Dword || c.value.data.size() != 4)
        return Status::failure(EINVAL, "EnableDHCP is not a dword in " + file.string());
      enableDhcp = (c.value.data[0] | c.value.data[1] | c.value.data[2] | c.value.data[3]) != 0;
    } else if (type == platform::win::RegistryValueType::MultiString) {
      raw[name] = platform::win::DecodeMultiStringData(c.value.data);
    } else if (type == platform::win::RegistryValueType::String) {
      raw[name] = {platform::win::DecodeStringData(c.value.data)};
    } else {
      return Status::failure(EINVAL, c.value.name + " has the wrong type in " + file.string());
    }
  }
  if (!sawKey)
    return Status::failure(EINVAL, file.string() + " holds no settings of " + std::string(guid));
  auto settings = settingsFrom(raw, enableDhcp);
  if (!settings) return Status::failure(EINVAL, file.string() + ": " + settings.status().message());
  if (auto saved = save(guid, settings.value()); !saved) return saved;
  try {
    auto pending = registry_.Open(platform::win::Hive::LocalMachine, kPendingImportsKey, true);
    if (!pending)
      return Status::failure(EACCES, "cannot mark the imported settings of " + std::string(guid));
    pending->WriteInt(lower(guid), 1);
    return Status::ok();
  } catch (const std::exception& e) {
    return Status::failure(
        EIO, "cannot mark the imported settings of " + std::string(guid) + ": " + e.what());
  }
}

Result<bool> InterfaceSettingsStore::importPending(std::string_view guid) const {
  try {
    auto pending = registry_.OpenReadOnly(platform::win::Hive::LocalMachine, kPendingImportsKey);
    return Result<bool>(pending != nullptr && pending->ValueExists(lower(guid)));
  } catch (const std::exception& e) {
    return Status::failure(EIO,
                           "cannot read the imported settings marks: " + std::string(e.what()));
  }
}

Status InterfaceSettingsStore::clearImportPending(std::string_view guid) {
  try {
    if (auto pending = registry_.Open(platform::win::Hive::LocalMachine, kPendingImportsKey, false))
      pending->DeleteValue(lower(guid));
    return Status::ok();
  } catch (const std::exception& e) {
    return Status::failure(
        EIO, "cannot clear the imported settings mark of " + std::string(guid) + ": " + e.what());
  }
}

}  // namespace platform::netcfg
