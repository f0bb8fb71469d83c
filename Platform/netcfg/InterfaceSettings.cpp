#include "InterfaceSettings.h"

#include "InterfaceIdentity.h"
#include "Platform/win/Registry.h"
#include "Platform/win/RegistryText.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace routelynx::netcfg {
namespace {

constexpr std::string_view kInterfacesKey = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";
constexpr std::string_view kPendingImportsKey = "SOFTWARE\\Routelynx\\netcfg\\PendingImports";

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::vector<std::string> splitList(std::string_view text, std::string_view separators = ", ")
{
    std::vector<std::string> items;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            if (!current.empty())
                items.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        items.push_back(std::move(current));
    return items;
}

// Values as the registry holds them, before they are checked: name (lower case) -> strings.
using RawValues = std::map<std::string, std::vector<std::string>>;

Result<std::vector<Ipv4>> addressList(const RawValues& raw, const std::string& name)
{
    std::vector<Ipv4> list;
    const auto it = raw.find(lower(name));
    if (it == raw.end())
        return list;
    for (const auto& text : it->second) {
        for (const auto& item : splitList(text)) {
            const auto a = parseIpv4(item);
            if (!a)
                return Status::failure(EINVAL, name + " holds \"" + item + "\", which is not an IPv4 address");
            list.push_back(*a);
        }
    }
    return list;
}

const std::vector<std::string>& rawList(const RawValues& raw, const std::string& name)
{
    static const std::vector<std::string> none;
    const auto it = raw.find(lower(name));
    return it == raw.end() ? none : it->second;
}

// "destination/prefix gateway metric", the destination a network of that prefix.
std::optional<StoredRoute> parseRoute(std::string_view text)
{
    const std::vector<std::string> fields = splitList(text, " ");
    if (fields.size() != 3)
        return std::nullopt;
    const auto slash = fields[0].find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const auto destination = parseIpv4(std::string_view(fields[0]).substr(0, slash));
    const auto gateway = parseIpv4(fields[1]);
    const auto number = [](std::string_view digits, unsigned long limit) -> std::optional<unsigned> {
        if (digits.empty() || digits.size() > 10 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const unsigned long value = std::stoul(std::string(digits));
        return value <= limit ? std::optional<unsigned>(static_cast<unsigned>(value)) : std::nullopt;
    };
    const auto prefix = number(std::string_view(fields[0]).substr(slash + 1), 32);
    const auto metric = number(fields[2], 0xffffffffUL);
    if (!destination || !gateway || !prefix || !metric || *prefix == 0 ||
        (*destination & ~maskFromPrefix(*prefix)) != 0)
        return std::nullopt;
    return StoredRoute{*destination, *prefix, *gateway, *metric};
}

std::string formatRoute(const StoredRoute& r)
{
    return formatIpv4(r.destination) + "/" + std::to_string(r.prefixLength) + " " + formatIpv4(r.gateway) + " " +
           std::to_string(r.metric);
}

Result<InterfaceSettings> settingsFrom(const RawValues& raw, bool enableDhcp)
{
    InterfaceSettings s;
    s.enableDhcp = enableDhcp;
    auto addresses = addressList(raw, "IPAddress");
    auto masks = addressList(raw, "SubnetMask");
    auto gateways = addressList(raw, "DefaultGateway");
    auto servers = addressList(raw, "NameServer");
    auto dhcp = addressList(raw, "DhcpServer");
    for (const auto* r : {&addresses, &masks, &gateways, &servers, &dhcp}) {
        if (!*r)
            return r->status();
    }
    if (addresses.value().size() != masks.value().size())
        return Status::failure(EINVAL, "IPAddress and SubnetMask do not pair up");
    for (size_t i = 0; i < addresses.value().size(); ++i) {
        if (addresses.value()[i] == 0 && masks.value()[i] == 0)
            continue; // Windows writes 0.0.0.0/0.0.0.0 for "no static address"
        if (addresses.value()[i] == 0 || !prefixFromMask(masks.value()[i]))
            return Status::failure(EINVAL, "not a usable address and mask: " + formatIpv4(addresses.value()[i]) +
                                               " " + formatIpv4(masks.value()[i]));
        s.addresses.emplace_back(addresses.value()[i], masks.value()[i]);
    }
    s.gateways = gateways.value();
    s.nameServers = servers.value();
    if (dhcp.value().size() > 1)
        return Status::failure(EINVAL, "DhcpServer holds more than one address");
    s.dhcpServer = dhcp.value().empty() ? 0 : dhcp.value().front();
    for (const auto& text : rawList(raw, "Routes")) {
        if (text.empty())
            continue;
        const auto route = parseRoute(text);
        if (!route)
            return Status::failure(EINVAL, "Routes holds \"" + text + "\", which is not \"network/prefix gateway metric\"");
        s.routes.push_back(*route);
    }
    for (const auto& text : rawList(raw, "IPv6Address")) {
        if (text.empty())
            continue;
        const auto address = canonicalIpv6Prefix(text);
        if (!address)
            return Status::failure(EINVAL, "IPv6Address holds \"" + text + "\", which is not an IPv6 address/prefix");
        s.ipv6Addresses.push_back(*address);
    }
    return s;
}

std::vector<std::string> texts(const std::vector<Ipv4>& list)
{
    std::vector<std::string> out;
    for (Ipv4 a : list)
        out.push_back(formatIpv4(a));
    return out;
}

Status checkGuid(std::string_view guid)
{
    if (!isBracedGuid(guid))
        return Status::failure(EINVAL, "not an interface GUID: " + std::string(guid));
    return Status::ok();
}

} // namespace

std::string InterfaceSettingsStore::keyPath(std::string_view guid)
{
    return std::string(kInterfacesKey) + "\\" + std::string(guid);
}

Result<std::optional<InterfaceSettings>> InterfaceSettingsStore::load(std::string_view guid) const
{
    if (auto s = checkGuid(guid); !s)
        return s;
    try {
        auto key = registry_.OpenReadOnly(platform::Hive::LocalMachine, keyPath(guid));
        if (!key)
            return std::optional<InterfaceSettings>{};
        RawValues raw;
        for (const auto& name : key->ValueNames()) {
            const auto type = key->ValueType(name);
            if (type == platform::RegistryValueType::MultiString)
                raw[lower(name)] = key->ReadMultiString(name);
            else if (type == platform::RegistryValueType::String || type == platform::RegistryValueType::ExpandString)
                raw[lower(name)] = {key->ReadString(name)};
        }
        const bool dhcp = key->ValueType("EnableDHCP") == platform::RegistryValueType::Dword &&
                          key->ReadInt("EnableDHCP") != 0;
        auto settings = settingsFrom(raw, dhcp);
        if (!settings)
            return Status::failure(EINVAL, "the settings of " + std::string(guid) + " are damaged: " +
                                               settings.status().message());
        return std::optional<InterfaceSettings>(settings.value());
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot read the settings of " + std::string(guid) + ": " + e.what());
    }
}

Status InterfaceSettingsStore::save(std::string_view guid, const InterfaceSettings& s)
{
    if (auto c = checkGuid(guid); !c)
        return c;
    try {
        auto key = registry_.Open(platform::Hive::LocalMachine, keyPath(guid), true);
        if (!key)
            return Status::failure(EACCES, "cannot write the settings of " + std::string(guid));
        std::vector<Ipv4> addresses, masks;
        for (const auto& [a, m] : s.addresses) {
            addresses.push_back(a);
            masks.push_back(m);
        }
        if (addresses.empty()) {
            addresses.push_back(0);
            masks.push_back(0);
        }
        key->WriteInt("EnableDHCP", s.enableDhcp ? 1 : 0);
        key->WriteMultiString("IPAddress", texts(addresses));
        key->WriteMultiString("SubnetMask", texts(masks));
        key->WriteMultiString("DefaultGateway", texts(s.gateways));
        std::string servers;
        for (const auto& t : texts(s.nameServers))
            servers += (servers.empty() ? "" : ",") + t;
        key->WriteString("NameServer", servers);
        key->WriteString("DhcpServer", s.dhcpServer ? formatIpv4(s.dhcpServer) : std::string());
        std::vector<std::string> routes;
        for (const auto& r : s.routes)
            routes.push_back(formatRoute(r));
        key->WriteMultiString("Routes", routes);
        key->WriteMultiString("IPv6Address", s.ipv6Addresses);
        return Status::ok();
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot write the settings of " + std::string(guid) + ": " + e.what());
    }
}

Status InterfaceSettingsStore::exportTo(std::string_view guid, const std::filesystem::path& file) const
{
    if (auto c = checkGuid(guid); !c)
        return c;
    try {
        registry_.ExportKey(platform::Hive::LocalMachine, keyPath(guid), file);
        return Status::ok();
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot export the settings of " + std::string(guid) + ": " + e.what());
    }
}

Status InterfaceSettingsStore::importFrom(std::string_view guid, const std::filesystem::path& file)
{
    if (auto c = checkGuid(guid); !c)
        return c;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Status::failure(ENOENT, "cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();

    std::vector<platform::RegistryChange> changes;
    try {
        changes = platform::ParseRegistryText(text.str(), file.string());
    } catch (const std::exception& e) {
        return Status::failure(EINVAL, e.what());
    }
    std::vector<std::string> expectedPath;
    for (const auto& part : platform::SplitKeyPath(keyPath(guid)))
        expectedPath.push_back(lower(part));
    const auto isOurKey = [&](const platform::RegistryChange& c) {
        if (c.hive != platform::Hive::LocalMachine || c.path.size() != expectedPath.size())
            return false;
        for (size_t i = 0; i < c.path.size(); ++i) {
            if (lower(c.path[i]) != expectedPath[i])
                return false;
        }
        return true;
    };

    static const char* const known[] = {"enabledhcp", "ipaddress", "subnetmask", "defaultgateway", "nameserver",
                                        "dhcpserver", "routes", "ipv6address"};
    RawValues raw;
    bool enableDhcp = false;
    bool sawKey = false;
    for (const auto& c : changes) {
        if (!isOurKey(c) || c.kind == platform::RegistryChange::Kind::DeleteKey ||
            c.kind == platform::RegistryChange::Kind::DeleteValue)
            return Status::failure(EINVAL, file.string() + " changes more than the settings of " + std::string(guid));
        sawKey = true;
        if (c.kind != platform::RegistryChange::Kind::SetValue)
            continue;
        const std::string name = lower(c.value.name);
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            return Status::failure(EINVAL, file.string() + " holds an unknown value \"" + c.value.name + "\"");
        const auto type = static_cast<platform::RegistryValueType>(c.value.type);
        if (name == "enabledhcp") {
            if (type != platform::RegistryValueType::Dword || c.value.data.size() != 4)
                return Status::failure(EINVAL, "EnableDHCP is not a dword in " + file.string());
            enableDhcp = (c.value.data[0] | c.value.data[1] | c.value.data[2] | c.value.data[3]) != 0;
        } else if (type == platform::RegistryValueType::MultiString) {
            raw[name] = platform::DecodeMultiStringData(c.value.data);
        } else if (type == platform::RegistryValueType::String) {
            raw[name] = {platform::DecodeStringData(c.value.data)};
        } else {
            return Status::failure(EINVAL, c.value.name + " has the wrong type in " + file.string());
        }
    }
    if (!sawKey)
        return Status::failure(EINVAL, file.string() + " holds no settings of " + std::string(guid));
    auto settings = settingsFrom(raw, enableDhcp);
    if (!settings)
        return Status::failure(EINVAL, file.string() + ": " + settings.status().message());
    if (auto saved = save(guid, settings.value()); !saved)
        return saved;
    try {
        auto pending = registry_.Open(platform::Hive::LocalMachine, kPendingImportsKey, true);
        if (!pending)
            return Status::failure(EACCES, "cannot mark the imported settings of " + std::string(guid));
        pending->WriteInt(lower(guid), 1);
        return Status::ok();
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot mark the imported settings of " + std::string(guid) + ": " + e.what());
    }
}

Result<bool> InterfaceSettingsStore::importPending(std::string_view guid) const
{
    try {
        auto pending = registry_.OpenReadOnly(platform::Hive::LocalMachine, kPendingImportsKey);
        return Result<bool>(pending != nullptr && pending->ValueExists(lower(guid)));
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot read the imported settings marks: " + std::string(e.what()));
    }
}

Status InterfaceSettingsStore::clearImportPending(std::string_view guid)
{
    try {
        if (auto pending = registry_.Open(platform::Hive::LocalMachine, kPendingImportsKey, false))
            pending->DeleteValue(lower(guid));
        return Status::ok();
    } catch (const std::exception& e) {
        return Status::failure(EIO, "cannot clear the imported settings mark of " + std::string(guid) + ": " +
                                        e.what());
    }
}

} // namespace routelynx::netcfg
