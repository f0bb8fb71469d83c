/*
 * Keeps the settings of one interface in a registry key named by its GUID under the Tcpip
 * Interfaces path, in the registry's own value names and text forms. Load reads string and
 * multi-string values into a map keyed by lower-case name, and SettingsFrom checks and converts
 * them. Save writes each value back in a form SettingsFrom reads again. ImportFrom parses a
 * registry text file, accepts it only if it sets known values of this key, checks it through
 * SettingsFrom, saves it, and marks the GUID under the pending imports key. ImportPending reads
 * that mark and ClearImportPending removes it; registry exceptions become EIO statuses.
 */
#include "Platform/netcfg/InterfaceSettings.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <fstream>
#include <map>
#include <sstream>

namespace platform::netcfg {
namespace {

constexpr std::string_view kInterfacesKey =
    "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";
// Holds one DWORD per imported GUID, named by the GUID in lower case.
constexpr std::string_view kPendingImportsKey = "SOFTWARE\\Routelynx\\netcfg\\PendingImports";

// Each char goes through unsigned char, because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::vector<std::string> SplitList(std::string_view text, std::string_view separators = ", ") {
  std::vector<std::string> items;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!current.empty()) items.push_back(std::move(current));
      // A moved-from string is valid but unspecified; clearing it makes sure the next item starts
      // empty.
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

// A missing value gives an empty list, not an error. Every string is split on commas and blanks,
// so both a multi-string and a "a,b" string parse, and one bad item fails the whole list.
Result<std::vector<Ipv4Address>> AddressList(const RawValues& raw, const std::string& name) {
  std::vector<Ipv4Address> list;
  const auto it = raw.find(Lower(name));
  if (it == raw.end()) return list;
  for (const auto& text : it->second) {
    for (const auto& item : SplitList(text)) {
      const auto a = Ipv4Address::Parse(item);
      if (!a)
        return Status::Failure(EINVAL,
                               name + " holds \"" + item + "\", which is not an IPv4 address");
      list.push_back(*a);
    }
  }
  return list;
}

// Returns a static empty list for a missing name, so callers can loop without a copy; the
// reference lives as long as raw.
const std::vector<std::string>& RawList(const RawValues& raw, const std::string& name) {
  static const std::vector<std::string> none;
  const auto it = raw.find(Lower(name));
  return it == raw.end() ? none : it->second;
}

// Only plain digits pass, so a sign, a blank or trailing text is refused before stoul sees it;
// leading zeros are allowed, so "024" gives 24 if the limit allows.
std::optional<unsigned> Decimal(std::string_view digits, unsigned long limit) {
  if (digits.empty() || digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned long value = std::stoul(std::string(digits));
  return value <= limit ? std::optional<unsigned>(static_cast<unsigned>(value)) : std::nullopt;
}

// "destination/prefix gateway metric [table N] [proto N] [scope N] [type N] [onlink] [src A]
// [rtax N V]... [congctl NAME]", the destination a network of that prefix, every address of one
// family.
std::optional<StoredRoute> ParseRoute(std::string_view text) {
  const std::vector<std::string> fields = SplitList(text, " ");
  if (fields.size() < 3) return std::nullopt;
  const auto slash = fields[0].find('/');
  if (slash == std::string::npos) return std::nullopt;
  // The pair's first member is the address family and its second the canonical text; the gateway
  // must be of the destination's family.
  const auto destination = CanonicalIpAddress(std::string_view(fields[0]).substr(0, slash));
  const auto gateway = CanonicalIpAddress(fields[1]);
  const auto metric = Decimal(fields[2], 0xffffffffUL);
  if (!destination || !gateway || !metric || gateway->first != destination->first)
    return std::nullopt;
  StoredRoute r;
  r.family = destination->first;
  // The prefix bound follows the family: 32 for IPv4, 128 for IPv6.
  const auto prefix =
      Decimal(std::string_view(fields[0]).substr(slash + 1), r.family == AF_INET ? 32 : 128);
  if (!prefix) return std::nullopt;
  if (r.family == AF_INET) {
    const Ipv4Address network = *Ipv4Address::Parse(destination->second);
    if (*prefix > 0 ? !(network & ~Ipv4Address::MaskFromPrefix(*prefix)).IsZero()
                    : !network.IsZero())
      return std::nullopt;
  } else {
    in6_addr network{};
    inet_pton(AF_INET6, destination->second.c_str(), &network);
    // Every bit from the prefix to 127 must be clear. Bit n lies in byte n/8 under mask 0x80 >>
    // n%8; prefix 64 checks bytes 8 to 15.
    for (unsigned bit = *prefix; bit < 128; ++bit) {
      if (network.s6_addr[bit / 8] & (0x80 >> (bit % 8))) return std::nullopt;
    }
  }
  r.destination = destination->second + "/" + std::to_string(*prefix);
  const bool noGateway = gateway->second == "0.0.0.0" || gateway->second == "::";
  r.gateway = noGateway ? std::string() : gateway->second;
  r.metric = *metric;
  // This is only a default: a "scope N" option later in the text replaces it.
  r.scope = noGateway ? 253 : 0;  // what the kernel picks for a route without a scope
  // Options may come in any order. onlink takes no value, congctl takes one name, rtax takes an id
  // and a value, and every other key takes one value.
  for (size_t i = 3; i < fields.size(); ++i) {
    const std::string& key = fields[i];
    if (key == "onlink") {
      r.onLink = true;
      continue;
    }
    if (key == "congctl") {
      // congctl may appear only once, and its name must pass IsCongestionControlName.
      if (i + 1 >= fields.size() || !r.congestionControl.empty() ||
          !IsCongestionControlName(fields[i + 1]))
        return std::nullopt;
      r.congestionControl = fields[++i];
      continue;
    }
    if (key == "rtax") {
      if (i + 2 >= fields.size()) return std::nullopt;
      const auto metric = Decimal(fields[i + 1], RTAX_MAX);
      const auto value = Decimal(fields[i + 2], 0xffffffffUL);
      i += 2;
      // The id must lie from RTAX_LOCK to RTAX_MAX. RTAX_CC_ALGO is refused, since the algorithm
      // is given only through congctl, and a repeated id fails the emplace.
      if (!metric || *metric < RTAX_LOCK || *metric == RTAX_CC_ALGO || !value ||
          !r.metrics.emplace(*metric, *value).second)
        return std::nullopt;
      continue;
    }
    // Any other key needs a value after it; a key at the end of the text refuses the route.
    if (i + 1 >= fields.size()) return std::nullopt;
    const std::string& value = fields[++i];
    if (key == "src") {
      const auto source = CanonicalIpAddress(value);
      if (!source || source->first != r.family) return std::nullopt;
      r.source = source->second;
      continue;
    }
    // An unknown key leaves target null and refuses the route. table takes up to 32 bits and the
    // other keys up to 255.
    unsigned* target = key == "table"   ? &r.table
                       : key == "proto" ? &r.protocol
                       : key == "scope" ? &r.scope
                       : key == "type"  ? &r.type
                                        : nullptr;
    const auto number = Decimal(value, key == "table" ? 0xffffffffUL : 255);
    if (!target || !number) return std::nullopt;
    *target = *number;
  }
  return r;
}

// Writes every numeric field out, table, proto, scope and type included, so ParseRoute reads the
// text back to the same route.
std::string FormatRoute(const StoredRoute& r) {
  const std::string none = r.family == AF_INET6 ? "::" : "0.0.0.0";
  std::string text = r.destination + " " + (r.gateway.empty() ? none : r.gateway) + " " +
                     std::to_string(r.metric) + " table " + std::to_string(r.table) + " proto " +
                     std::to_string(r.protocol) + " scope " + std::to_string(r.scope) + " type " +
                     std::to_string(r.type);
  if (r.onLink) text += " onlink";
  if (!r.source.empty()) text += " src " + r.source;
  for (const auto& [metric, value] : r.metrics)
    text += " rtax " + std::to_string(metric) + " " + std::to_string(value);
  if (!r.congestionControl.empty()) text += " congctl " + r.congestionControl;
  return text;
}

// "address link-address".
std::optional<LinkNeighbour> ParseNeighbour(std::string_view text) {
  // Exactly two blank-separated fields are accepted.
  const std::vector<std::string> fields = SplitList(text, " ");
  if (fields.size() != 2) return std::nullopt;
  const auto address = CanonicalIpAddress(fields[0]);
  const std::string& link = fields[1];
  // n bytes written as "xx:xx" take 3n-1 characters, so the size must be one short of a multiple
  // of 3, at most 95 (32 bytes). For example, "aa:bb:cc:dd:ee:ff" has 17. Only the character set
  // is checked beyond that; the text is stored in lower case.
  const bool linkAddress =
      !link.empty() && link.size() <= 3 * 32 - 1 && (link.size() + 1) % 3 == 0 &&
      std::all_of(link.begin(), link.end(),
                  [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':'; });
  if (!address || !linkAddress) return std::nullopt;
  return LinkNeighbour{address->second, Lower(link)};
}

// Each non-empty string of a multi-string value through the parser, into out.
template <typename Parser, typename T>
Status ParseEach(const RawValues& raw, const std::string& name, Parser parse, const char* what,
                 std::vector<T>& out) {
  // Empty strings of a multi-string are skipped; the first one that fails to parse fails the whole
  // value, with its name and text in the message.
  for (const auto& text : RawList(raw, name)) {
    if (text.empty()) continue;
    const auto item = parse(text);
    if (!item)
      return Status::Failure(EINVAL, name + " holds \"" + text + "\", which is not " + what);
    out.push_back(*item);
  }
  return Status::Ok();
}

Result<InterfaceSettings> SettingsFrom(const RawValues& raw, bool enableDhcp) {
  InterfaceSettings s;
  s.enableDhcp = enableDhcp;
  auto addresses = AddressList(raw, "IPAddress");
  auto masks = AddressList(raw, "SubnetMask");
  auto gateways = AddressList(raw, "DefaultGateway");
  auto servers = AddressList(raw, "NameServer");
  auto dhcp = AddressList(raw, "DhcpServer");
  // All five lists are parsed first, and the first that failed returns its status.
  for (const auto* r : {&addresses, &masks, &gateways, &servers, &dhcp}) {
    if (!*r) return r->Status();
  }
  // IPAddress and SubnetMask pair up by position, so their counts must match.
  if (addresses.value().size() != masks.value().size())
    return Status::Failure(EINVAL, "IPAddress and SubnetMask do not pair up");
  for (size_t i = 0; i < addresses.value().size(); ++i) {
    if (addresses.value()[i].IsZero() && masks.value()[i].IsZero())
      continue;  // Windows writes 0.0.0.0/0.0.0.0 for "no static address"
    // A zero address with a nonzero mask fails, and so does a mask with no prefix, such as
    // 255.255.0.255.
    if (addresses.value()[i].IsZero() || !masks.value()[i].PrefixOfMask())
      return Status::Failure(
          EINVAL, "not a usable address and mask: " + addresses.value()[i].ToString() + " " +
                      masks.value()[i].ToString());
    s.addresses.emplace_back(addresses.value()[i], masks.value()[i]);
  }
  for (const auto& text : RawList(raw, "Broadcast")) {
    if (text.empty()) continue;
    // Each string is "address broadcast". The address must be one of the static addresses accepted
    // above, and a second broadcast for the same address fails the emplace.
    const std::vector<std::string> pair = SplitList(text, " ");
    const auto address = pair.size() == 2 ? Ipv4Address::Parse(pair[0]) : std::nullopt;
    const auto broadcast = pair.size() == 2 ? Ipv4Address::Parse(pair[1]) : std::nullopt;
    const bool known = address && std::any_of(s.addresses.begin(), s.addresses.end(),
                                              [&](const auto& a) { return a.first == *address; });
    if (!known || !broadcast || !s.broadcasts.emplace(*address, *broadcast).second)
      return Status::Failure(EINVAL, "Broadcast holds \"" + text +
                                         "\", which is not a static address and its broadcast");
  }
  s.gateways = gateways.value();
  s.nameServers = servers.value();
  // At most one DhcpServer is accepted; none leaves the zero address, which Save writes as an
  // empty string.
  if (dhcp.value().size() > 1)
    return Status::Failure(EINVAL, "DhcpServer holds more than one address");
  s.dhcpServer = dhcp.value().empty() ? Ipv4Address() : dhcp.value().front();
  // Routes, neighbours and IPv6 prefixes are checked one by one, and the first failure ends the
  // read.
  if (auto read = ParseEach(raw, "Routes", ParseRoute, "a route", s.routes); !read) return read;
  if (auto read =
          ParseEach(raw, "Neighbours", ParseNeighbour, "\"address link-address\"", s.neighbours);
      !read)
    return read;
  if (auto read = ParseEach(raw, "IPv6Address", CanonicalIpv6Prefix, "an IPv6 address/prefix",
                            s.ipv6Addresses);
      !read)
    return read;
  return s;
}

std::vector<std::string> Texts(const std::vector<Ipv4Address>& list) {
  std::vector<std::string> out;
  for (Ipv4Address a : list) out.push_back(a.ToString());
  return out;
}

Status CheckGuid(std::string_view guid) {
  if (!IsBracedGuid(guid))
    return Status::Failure(EINVAL, "not an interface GUID: " + std::string(guid));
  return Status::Ok();
}

}  // namespace

std::string InterfaceSettingsStore::KeyPath(std::string_view guid) {
  std::string path(kInterfacesKey);
  path += '\\';
  path += guid;
  return path;
}

// A missing key yields an empty optional, "no settings", while damaged values yield EINVAL. Values
// of types other than the string types are ignored.
Result<std::optional<InterfaceSettings>> InterfaceSettingsStore::Load(std::string_view guid) const {
  if (auto s = CheckGuid(guid); !s) return s;
  try {
    auto key = registry_.OpenReadOnly(platform::win::Hive::LocalMachine, KeyPath(guid));
    if (!key) return std::optional<InterfaceSettings>{};
    RawValues raw;
    for (const auto& name : key->ValueNames()) {
      const auto type = key->ValueType(name);
      if (type == platform::win::RegistryValueType::MultiString)
        raw[Lower(name)] = key->ReadMultiString(name);
      else if (type == platform::win::RegistryValueType::String ||
               type == platform::win::RegistryValueType::ExpandString)
        raw[Lower(name)] = {key->ReadString(name)};
    }
    // EnableDHCP counts only as a DWORD; any other type, or no value at all, means DHCP off.
    const bool dhcp = key->ValueType("EnableDHCP") == platform::win::RegistryValueType::Dword &&
                      key->ReadInt("EnableDHCP") != 0;
    auto settings = SettingsFrom(raw, dhcp);
    if (!settings)
      return Status::Failure(EINVAL, "the settings of " + std::string(guid) +
                                         " are damaged: " + settings.Status().Message());
    return std::optional<InterfaceSettings>(settings.value());
  } catch (const std::exception& e) {
    return Status::Failure(EIO,
                           "cannot read the settings of " + std::string(guid) + ": " + e.what());
  }
}

// Writes every value each time, empty ones too, so nothing from an earlier save survives in the
// values written here.
Status InterfaceSettingsStore::Save(std::string_view guid, const InterfaceSettings& s) {
  if (auto c = CheckGuid(guid); !c) return c;
  try {
    auto key = registry_.Open(platform::win::Hive::LocalMachine, KeyPath(guid), true);
    if (!key) return Status::Failure(EACCES, "cannot write the settings of " + std::string(guid));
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
    key->WriteMultiString("IPAddress", Texts(addresses));
    key->WriteMultiString("SubnetMask", Texts(masks));
    std::vector<std::string> broadcasts;
    // A broadcast is written only for an address in s.addresses, matching the check SettingsFrom
    // makes on read.
    for (const auto& [a, m] : s.addresses)
      if (const auto it = s.broadcasts.find(a); it != s.broadcasts.end())
        broadcasts.push_back(a.ToString() + " " + it->second.ToString());
    key->WriteMultiString("Broadcast", broadcasts);
    key->WriteMultiString("DefaultGateway", Texts(s.gateways));
    std::string servers;
    // Name servers go into one comma-separated string, which AddressList splits back on read.
    for (const auto& t : Texts(s.nameServers)) servers += (servers.empty() ? "" : ",") + t;
    key->WriteString("NameServer", servers);
    key->WriteString("DhcpServer", s.dhcpServer ? s.dhcpServer.ToString() : std::string());
    std::vector<std::string> routes;
    for (const auto& r : s.routes) routes.push_back(FormatRoute(r));
    key->WriteMultiString("Routes", routes);
    key->WriteMultiString("IPv6Address", s.ipv6Addresses);
    std::vector<std::string> neighbours;
    for (const auto& n : s.neighbours) neighbours.push_back(n.address + " " + n.linkAddress);
    key->WriteMultiString("Neighbours", neighbours);
    return Status::Ok();
  } catch (const std::exception& e) {
    return Status::Failure(EIO,
                           "cannot write the settings of " + std::string(guid) + ": " + e.what());
  }
}

Status InterfaceSettingsStore::ExportTo(std::string_view guid,
                                        const std::filesystem::path& file) const {
  if (auto c = CheckGuid(guid); !c) return c;
  try {
    registry_.ExportKey(platform::win::Hive::LocalMachine, KeyPath(guid), file);
    return Status::Ok();
  } catch (const std::exception& e) {
    return Status::Failure(EIO,
                           "cannot export the settings of " + std::string(guid) + ": " + e.what());
  }
}

// Nothing is written until the whole file is parsed, every change is checked against this key, and
// SettingsFrom accepts the values.
Status InterfaceSettingsStore::ImportFrom(std::string_view guid,
                                          const std::filesystem::path& file) {
  if (auto c = CheckGuid(guid); !c) return c;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Status::Failure(ENOENT, "cannot open " + file.string());
  std::ostringstream text;
  text << in.rdbuf();

  std::vector<platform::win::RegistryChange> changes;
  try {
    changes = platform::win::ParseRegistryText(text.str(), file.string());
  } catch (const std::exception& e) {
    return Status::Failure(EINVAL, e.what());
  }
  std::vector<std::string> expectedPath;
  // Path parts are compared in lower case, so a file that spells the key in another case still
  // matches.
  for (const auto& part : platform::win::SplitKeyPath(KeyPath(guid)))
    expectedPath.push_back(Lower(part));
  const auto isOurKey = [&](const platform::win::RegistryChange& c) {
    if (c.hive != platform::win::Hive::LocalMachine || c.path.size() != expectedPath.size())
      return false;
    for (size_t i = 0; i < c.path.size(); ++i) {
      if (Lower(c.path[i]) != expectedPath[i]) return false;
    }
    return true;
  };

  // Lower-case value names this import accepts; any other name refuses the file.
  static const char* const known[] = {"enabledhcp",     "ipaddress",  "subnetmask", "broadcast",
                                      "defaultgateway", "nameserver", "dhcpserver", "routes",
                                      "ipv6address",    "neighbours"};
  RawValues raw;
  bool enableDhcp = false;
  bool sawKey = false;
  for (const auto& c : changes) {
    // A delete of any kind, or a change to another key or hive, refuses the whole file.
    if (!isOurKey(c) || c.kind == platform::win::RegistryChange::Kind::DeleteKey ||
        c.kind == platform::win::RegistryChange::Kind::DeleteValue)
      return Status::Failure(
          EINVAL, file.string() + " changes more than the settings of " + std::string(guid));
    // A change that only names the key counts as seeing it; only SetValue changes add values.
    sawKey = true;
    if (c.kind != platform::win::RegistryChange::Kind::SetValue) continue;
    const std::string name = Lower(c.value.name);
    if (std::find(std::begin(known), std::end(known), name) == std::end(known))
      return Status::Failure(EINVAL,
                             file.string() + " holds an unknown value \"" + c.value.name + "\"");
    const auto type = static_cast<platform::win::RegistryValueType>(c.value.type);
    if (name == "enabledhcp") {
      if (type != platform::win::RegistryValueType::Dword || c.value.data.size() != 4)
        return Status::Failure(EINVAL, "EnableDHCP is not a dword in " + file.string());
      // Needs a 4-byte DWORD. Any nonzero byte means on, so the byte order does not matter.
      enableDhcp = (c.value.data[0] | c.value.data[1] | c.value.data[2] | c.value.data[3]) != 0;
    } else if (type == platform::win::RegistryValueType::MultiString) {
      raw[name] = platform::win::DecodeMultiStringData(c.value.data);
    } else if (type == platform::win::RegistryValueType::String) {
      raw[name] = {platform::win::DecodeStringData(c.value.data)};
    } else {
      return Status::Failure(EINVAL, c.value.name + " has the wrong type in " + file.string());
    }
  }
  if (!sawKey)
    return Status::Failure(EINVAL, file.string() + " holds no settings of " + std::string(guid));
  // Values the file does not set stay absent from raw and come out empty, so Save replaces the
  // stored settings rather than merging them.
  auto settings = SettingsFrom(raw, enableDhcp);
  if (!settings) return Status::Failure(EINVAL, file.string() + ": " + settings.Status().Message());
  if (auto saved = Save(guid, settings.value()); !saved) return saved;
  try {
    // The settings are already saved at this point; if the mark cannot be written, the error
    // returns with them in place.
    auto pending = registry_.Open(platform::win::Hive::LocalMachine, kPendingImportsKey, true);
    if (!pending)
      return Status::Failure(EACCES, "cannot mark the imported settings of " + std::string(guid));
    // The GUID is lowered so ImportPending and ClearImportPending find the mark whatever case the
    // caller uses.
    pending->WriteInt(Lower(guid), 1);
    return Status::Ok();
  } catch (const std::exception& e) {
    return Status::Failure(
        EIO, "cannot mark the imported settings of " + std::string(guid) + ": " + e.what());
  }
}

Result<bool> InterfaceSettingsStore::ImportPending(std::string_view guid) const {
  try {
    auto pending = registry_.OpenReadOnly(platform::win::Hive::LocalMachine, kPendingImportsKey);
    // A missing pending key means no mark, not an error.
    return Result<bool>(pending != nullptr && pending->ValueExists(Lower(guid)));
  } catch (const std::exception& e) {
    return Status::Failure(EIO,
                           "cannot read the imported settings marks: " + std::string(e.what()));
  }
}

Status InterfaceSettingsStore::ClearImportPending(std::string_view guid) {
  try {
    // The key is opened without the create flag; a missing key leaves nothing to clear and returns
    // Ok.
    if (auto pending = registry_.Open(platform::win::Hive::LocalMachine, kPendingImportsKey, false))
      pending->DeleteValue(Lower(guid));
    return Status::Ok();
  } catch (const std::exception& e) {
    return Status::Failure(
        EIO, "cannot clear the imported settings mark of " + std::string(guid) + ": " + e.what());
  }
}

}  // namespace platform::netcfg
