#include "Platform/netcfg/NetworkControl.h"

#include <algorithm>
#include <fstream>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::netcfg {
namespace {

constexpr unsigned kArpHardwarePpp = 512;

bool sameAddress(const AddressInfo& a, Ipv4Address address, Ipv4Address mask) {
  return a.address == address && a.mask() == mask;
}

// The label of the temporary addresses added by context. A link name too long to carry the
// suffix within the 15 bytes of a label is cut: the kernel does not require the link's full name.
std::string temporaryLabel(const std::string& name) {
  constexpr std::string_view suffix = ":rl";
  return name.substr(0, IFNAMSIZ - 1 - suffix.size()) + std::string(suffix);
}

bool isTemporary(const AddressInfo& a, const std::string& name) {
  return a.label == temporaryLabel(name);
}

// The kernel's PPPoE session table lists one line per session after its header.
bool pppoeSessionsExist() {
  std::ifstream table("/proc/net/pppoe");
  std::string line;
  int lines = 0;
  while (std::getline(table, line)) lines += line.empty() ? 0 : 1;
  return lines > 1;
}

}  // namespace

namespace {

ResolverTarget resolverTargetOf(const PcNetworkSettings& settings) {
  if (!settings.resolverFile.empty()) return {ResolverTarget::Kind::File, settings.resolverFile};
  return settings.systemResolver ? systemResolverTarget() : ResolverTarget{};
}

}  // namespace

NetworkControl::NetworkControl(PcNetworkSettings settings)
    : settings_(std::move(settings)), resolver_(resolverTargetOf(settings_)), dhcp_([this] {
        DhcpClientSettings d = settings_.dhcp;
        if (d.resolverFile.empty() && !d.resolvedLink) {
          d.resolverFile = resolver_.file;
          d.resolvedLink = resolver_.kind == ResolverTarget::Kind::Resolved;
        }
        return d;
      }()) {}

Status NetworkControl::requireStore() const {
  if (!settings_.registry) return Status::failure(EINVAL, "no settings store is configured");
  return Status::ok();
}

Result<std::vector<LinkInfo>> NetworkControl::classifiedLinks() {
  auto all = netlink_.links();
  if (!all) return all;
  for (auto& l : all.value()) {
    const auto named = settings_.physicalLinks.find(l.name);
    if (named == settings_.physicalLinks.end() || !l.isEthernet()) continue;
    l.physical = true;
    l.mediaSubType = named->second;
  }
  return all;
}

Result<std::vector<LinkInfo>> NetworkControl::links() { return classifiedLinks(); }

Result<LinkInfo> NetworkControl::linkByName(const std::string& name) {
  auto all = netlink_.links();
  if (!all) return all.status();
  for (auto& l : all.value()) {
    if (l.name == name && !l.loopback) return l;
  }
  return Status::failure(ENODEV, "no network interface named \"" + name + "\"");
}

Result<std::vector<Adapter>> NetworkControl::adapters() {
  auto all = classifiedLinks();
  if (!all) return all.status();
  std::vector<Adapter> result;
  for (const auto& l : all.value()) {
    if (!l.isAdapter()) continue;
    result.push_back({l.name, l.hardwareId(), l.instanceId(), l.description(), l.mediaSubType});
  }
  return result;
}

Result<std::vector<NetworkInterface>> NetworkControl::interfaces() {
  auto all = classifiedLinks();
  if (!all) return all.status();
  auto table = netlink_.addresses();
  if (!table) return table.status();
  auto routeTable = netlink_.routes();
  if (!routeTable) return routeTable.status();

  std::vector<NetworkInterface> result;
  for (const auto& l : all.value()) {
    if (!l.isAdapter() || !l.adminUp) continue;
    NetworkInterface entry;
    entry.guid = l.guid();
    entry.name = l.name;
    entry.index = static_cast<std::uint32_t>(l.index);
    entry.pnpInstanceId = l.instanceId();
    entry.mediaSubType = l.mediaSubType;
    entry.description = l.description();
    entry.mac = l.mac;
    entry.operStatus = l.operStatus;
    bool expiringAddress = false;
    for (const auto& a : table.value()) {
      if (a.index != l.index) continue;
      entry.addresses.push_back({a.address, a.mask()});
      expiringAddress = expiringAddress || a.expires();
    }
    if (entry.addresses.empty()) entry.addresses.push_back({});
    for (const auto& r : routeTable.value()) {
      if (r.isDefault() && r.outIndex == l.index && !r.gateway.IsZero()) {
        entry.gateway = r.gateway;
        break;
      }
    }
    // DHCP state: the store says; without an entry, a running client or an address with a
    // lease lifetime means DHCP.
    std::optional<InterfaceSettings> stored;
    if (settings_.registry) {
      if (auto loaded = InterfaceSettingsStore(*settings_.registry).load(l.guid()); loaded)
        stored = loaded.value();
    }
    const auto lease = dhcp_.lease(l.name);
    entry.dhcpEnabled =
        stored ? stored->enableDhcp : (dhcp_.runningClient(l.name) || expiringAddress);
    if (entry.dhcpEnabled)
      entry.dhcpServer =
          lease && lease->server ? lease->server : (stored ? stored->dhcpServer : Ipv4Address());
    result.push_back(std::move(entry));
  }
  return result;
}

Result<std::vector<AddressInfo>> NetworkControl::addressTable() { return netlink_.addresses(); }

Result<std::uint32_t> NetworkControl::addAddress(int index, Ipv4Address address, Ipv4Address mask) {
  const auto prefix = mask.PrefixOfMask();
  if (!prefix) return Status::failure(EINVAL, "not a network mask: " + mask.ToString());
  std::string label;
  if (auto all = netlink_.links()) {
    for (const auto& l : all.value()) {
      if (l.index == index) label = temporaryLabel(l.name);
    }
  }
  if (auto s = netlink_.addAddress(index, address, *prefix, 0xffffffffu, false, label); !s)
    return s;
  return address.HostOrder();
}

Status NetworkControl::deleteAddress(std::uint32_t context) {
  if (context == 0) return Status::failure(EINVAL, "no address context");
  auto all = netlink_.links();
  if (!all) return all.status();
  auto table = netlink_.addresses();
  if (!table) return table.status();
  // Only the address this layer added: an equal one of the user's or of a DHCP lease carries
  // no such label and stays.
  for (const auto& a : table.value()) {
    if (a.address.HostOrder() != context) continue;
    for (const auto& l : all.value()) {
      if (l.index == a.index && isTemporary(a, l.name))
        return netlink_.deleteAddress(a.index, a.address, a.prefixLength, a.label);
    }
  }
  return Status::failure(ENOENT, "no address " + Ipv4Address::FromHostOrder(context).ToString() +
                                     " added by the device search on this PC");
}

Result<std::vector<RouteInfo>> NetworkControl::routes() { return netlink_.routes(); }

Ipv4Address NetworkControl::defaultGateway(int index) {
  auto table = netlink_.routes();
  if (!table) return {};
  for (const auto& r : table.value()) {
    if (r.isDefault() && r.outIndex == index && !r.gateway.IsZero()) return r.gateway;
  }
  return {};
}

Status NetworkControl::addRoute(const RouteInfo& route) { return netlink_.addRoute(route); }

Status NetworkControl::deleteRoute(const RouteInfo& route) { return netlink_.deleteRoute(route); }

Status NetworkControl::flushNeighbours(int index) { return netlink_.flushNeighbours(index); }

Result<InterfaceSettings> NetworkControl::kernelSettings(const LinkInfo& link) {
  InterfaceSettings s;
  auto table = netlink_.addresses(link.index);
  if (!table) return table.status();
  bool expiring = false;
  for (const auto& a : table.value()) {
    if (a.expires())
      expiring = true;
    else if (!isTemporary(a, link.name))
      s.addresses.emplace_back(a.address, a.mask());
  }
  s.enableDhcp = dhcp_.runningClient(link.name).has_value() || expiring;
  if (s.enableDhcp) s.addresses.clear();
  if (const Ipv4Address gateway = defaultGateway(link.index); gateway && !s.enableDhcp)
    s.gateways.push_back(gateway);
  if (const auto lease = dhcp_.lease(link.name); lease && s.enableDhcp)
    s.dhcpServer = lease->server;
  // Taking the link down drops these; the subnet routes of its own addresses come back
  // with the addresses.
  auto routes = netlink_.linkRoutes(link.index);
  if (!routes) return routes.status();
  s.routes = routes.value();
  auto ipv6 = netlink_.staticIpv6Addresses(link.index);
  if (!ipv6) return ipv6.status();
  s.ipv6Addresses = ipv6.value();
  auto neighbours = netlink_.permanentNeighbours(link.index);
  if (!neighbours) return neighbours.status();
  s.neighbours = neighbours.value();
  return s;
}

Result<InterfaceSettings> NetworkControl::storedSettings(const std::string& name) {
  if (auto s = requireStore(); !s) return s;
  auto link = linkByName(name);
  if (!link) return link.status();
  InterfaceSettingsStore store(*settings_.registry);
  auto loaded = store.load(link.value().guid());
  if (!loaded) return loaded.status();
  if (loaded.value()) return *loaded.value();
  auto seeded = kernelSettings(link.value());
  if (!seeded) return seeded.status();
  if (auto s = store.save(link.value().guid(), seeded.value()); !s) return s;
  return seeded.value();
}

Result<InterfaceSettings> NetworkControl::refreshedSettings(const std::string& name) {
  if (auto s = requireStore(); !s) return s;
  auto link = linkByName(name);
  if (!link) return link.status();
  // A link that is off has lost its routes: its live state is not its settings.
  if (!link.value().adminUp) return storedSettings(name);
  InterfaceSettingsStore store(*settings_.registry);
  const std::string guid = link.value().guid();
  auto pending = store.importPending(guid);
  if (!pending) return pending.status();
  if (pending.value()) return storedSettings(name);
  auto loaded = store.load(guid);
  if (!loaded) return loaded.status();
  auto live = kernelSettings(link.value());
  if (!live) return live.status();
  InterfaceSettings s = live.value();
  if (loaded.value()) {
    s.nameServers = loaded.value()->nameServers;
    if (s.enableDhcp && s.dhcpServer.IsZero()) s.dhcpServer = loaded.value()->dhcpServer;
  }
  if (auto saved = store.save(guid, s); !saved) return saved;
  return s;
}

Status NetworkControl::applyDnsToResolver(const InterfaceSettings& settings,
                                          const std::string& name) {
  if (!settings.nameServers.empty())
    return setResolverServers(resolver_, name, settings.nameServers);
  // A static interface without servers of its own has none: an old lease's are not its.
  if (const auto lease = dhcp_.lease(name); lease && settings.enableDhcp)
    return setResolverServers(resolver_, name, lease->dnsServers);
  return Status::ok();
}

Result<ResolverState> NetworkControl::resolverState(const std::string& name) {
  if (auto link = linkByName(name); !link) return link.status();
  return readResolverState(resolver_, name);
}

Status NetworkControl::restoreResolver(const std::string& name, const ResolverState& state) {
  if (auto link = linkByName(name); !link) return link.status();
  return restoreResolverState(resolver_, name, state);
}

Status NetworkControl::applyRoutesAndIpv6(const InterfaceSettings& settings, int index) {
  Status result;
  for (const auto& address : settings.ipv6Addresses) {
    if (auto added = netlink_.addIpv6Address(index, address); !added && result) result = added;
  }
  for (const auto& neighbour : settings.neighbours) {
    if (auto added = netlink_.addPermanentNeighbour(index, neighbour); !added && result)
      result = added;
  }
  // A route's gateway may be reached through another stored route: add again what failed
  // while a round adds anything. A route that cannot be added does not stop the others.
  std::vector<StoredRoute> left = settings.routes;
  Status routeResult;
  for (bool progress = true; progress && !left.empty();) {
    progress = false;
    routeResult = Status::ok();
    std::vector<StoredRoute> failed;
    for (const auto& r : left) {
      if (auto added = netlink_.addLinkRoute(index, r); added) {
        progress = true;
      } else {
        failed.push_back(r);
        routeResult = routeResult ? added
                                  : Status::failure(routeResult.errorNumber(),
                                                    routeResult.message() + "; " + added.message());
      }
    }
    left = std::move(failed);
  }
  return result ? routeResult : result;
}

Status NetworkControl::applyStoredSettings(const std::string& name) {
  auto link = linkByName(name);
  if (!link) return link.status();
  auto stored = storedSettings(name);
  if (!stored) return stored.status();
  const InterfaceSettings& s = stored.value();
  const int index = link.value().index;

  if (s.enableDhcp) {
    // Static addresses go; the client brings the leased one.
    if (auto table = netlink_.addresses(index)) {
      for (const auto& a : table.value()) {
        if (!a.expires()) netlink_.deleteAddress(index, a.address, a.prefixLength);
      }
    }
    if (auto started = dhcp_.start(name); !started) return started;
    const Status extras = applyRoutesAndIpv6(s, index);
    if (auto dns = applyDnsToResolver(s, name); !dns) return dns;
    if (auto cleared =
            InterfaceSettingsStore(*settings_.registry).clearImportPending(link.value().guid());
        !cleared)
      return cleared;
    return extras;
  }

  if (auto stopped = dhcp_.stop(name); !stopped) return stopped;
  auto table = netlink_.addresses(index);
  if (!table) return table.status();
  for (const auto& a : table.value()) {
    const bool wanted = std::any_of(s.addresses.begin(), s.addresses.end(), [&](const auto& p) {
      return sameAddress(a, p.first, p.second);
    });
    if (!wanted) netlink_.deleteAddress(index, a.address, a.prefixLength);
  }
  Status result;
  for (const auto& [address, mask] : s.addresses) {
    const bool present =
        std::any_of(table.value().begin(), table.value().end(),
                    [&](const AddressInfo& a) { return sameAddress(a, address, mask); });
    if (!present) {
      if (auto added = netlink_.addAddress(index, address, *mask.PrefixOfMask()); !added && result)
        result = added;
    }
  }
  // Default routes of the main table through this link: exactly the stored gateway, as the
  // kept route of that gateway has it when there is one.
  const auto isStoredDefault = [&](const StoredRoute& r) {
    return r.family == AF_INET && r.table == 254 && r.destination == "0.0.0.0/0" &&
           !s.gateways.empty() && r.gateway == s.gateways.front().ToString();
  };
  if (auto routeTable = netlink_.routes()) {
    for (const auto& r : routeTable.value()) {
      const bool wanted = !s.gateways.empty() && r.gateway == s.gateways.front();
      if (r.isDefault() && r.outIndex == index && !wanted) netlink_.deleteRoute(r);
    }
  }
  if (!s.gateways.empty() && std::none_of(s.routes.begin(), s.routes.end(), isStoredDefault)) {
    RouteInfo route;
    route.gateway = s.gateways.front();
    route.outIndex = index;
    if (auto added = netlink_.addRoute(route, true); !added && result) result = added;
  }
  if (auto dns = applyDnsToResolver(s, name); !dns && result) result = dns;
  // Routes are put back as far as they go; one that cannot be is reported, and does not keep
  // an imported entry waiting to be applied again.
  const Status extras = applyRoutesAndIpv6(s, index);
  if (result)
    result = InterfaceSettingsStore(*settings_.registry).clearImportPending(link.value().guid());
  return result ? extras : result;
}

SwitchOutcome NetworkControl::setConnectionEnabled(std::string_view text, bool enable) {
  SwitchOutcome outcome;
  // An empty text would be contained in every id and switch the whole PC.
  if (text.empty()) {
    outcome.status = Status::failure(ENODEV, "no plug-and-play id given");
    return outcome;
  }
  auto all = netlink_.links();
  if (!all) {
    outcome.result = SwitchResult::Failed;
    outcome.status = all.status();
    return outcome;
  }
  bool matched = false;
  for (const auto& l : all.value()) {
    if (l.loopback || l.instanceId().find(text) == std::string::npos) continue;
    matched = true;
    Status status;
    if (l.adminUp != enable) {
      if (!enable) {
        // Keep what the link had before it goes down, then stop its DHCP client. A link
        // whose settings cannot be kept stays up: switched on again it would lose them.
        if (settings_.registry) {
          if (auto stored = refreshedSettings(l.name); !stored) status = stored.status();
        }
        if (status) dhcp_.stop(l.name);
      }
      if (status) {
        if (auto switched = netlink_.setLinkUp(l.index, enable); !switched)
          status = switched;
        else if (enable && settings_.registry)
          status = applyStoredSettings(l.name);
      }
    }
    auto after = linkByName(l.name);
    if (after && after.value().adminUp != l.adminUp) {
      outcome.switched.push_back(l.name);
      outcome.result = status ? SwitchResult::Switched : SwitchResult::Failed;
    } else {
      outcome.result = status ? SwitchResult::Unchanged : SwitchResult::Failed;
      if (status)
        status = Status::failure(EALREADY, l.name + " is " + (enable ? "on" : "off") + " already");
    }
    outcome.status = status;
  }
  if (!matched)
    outcome.status = Status::failure(ENODEV, "no connection matches \"" + std::string(text) + "\"");
  return outcome;
}

Status NetworkControl::setAddressDhcp(const std::string& name) {
  auto stored = refreshedSettings(name);
  if (!stored) return stored.status();
  InterfaceSettings s = stored.value();
  s.enableDhcp = true;
  s.addresses.clear();
  s.gateways.clear();
  // The lease brings the default route.
  std::erase_if(s.routes, [](const StoredRoute& r) {
    return r.family == AF_INET && r.table == 254 && r.destination == "0.0.0.0/0";
  });
  if (auto saved = InterfaceSettingsStore(*settings_.registry).save(interfaceGuid(name), s); !saved)
    return saved;
  return applyStoredSettings(name);
}

Status NetworkControl::setDnsDhcp(const std::string& name) { return setDnsServers(name, {}); }

Status NetworkControl::setDnsServers(const std::string& name,
                                     const std::vector<Ipv4Address>& servers) {
  auto stored = refreshedSettings(name);
  if (!stored) return stored.status();
  InterfaceSettings s = stored.value();
  s.nameServers = servers;
  if (auto saved = InterfaceSettingsStore(*settings_.registry).save(interfaceGuid(name), s); !saved)
    return saved;
  return applyDnsToResolver(s, name);
}

Result<std::vector<Ipv4Address>> NetworkControl::dnsServers(int index) {
  auto all = netlink_.links();
  if (!all) return all.status();
  const auto link = std::find_if(all.value().begin(), all.value().end(), [&](const LinkInfo& l) {
    return l.index == index && !l.loopback;
  });
  if (link == all.value().end())
    return Status::failure(ENODEV, "no interface with index " + std::to_string(index));
  if (settings_.registry) {
    auto loaded = InterfaceSettingsStore(*settings_.registry).load(link->guid());
    if (!loaded) return loaded.status();
    // Stored servers are the interface's own; a static interface has only those, whatever
    // lease file an earlier DHCP session left behind.
    if (loaded.value() && (!loaded.value()->nameServers.empty() || !loaded.value()->enableDhcp))
      return loaded.value()->nameServers;
  }
  if (const auto lease = dhcp_.lease(link->name)) return lease->dnsServers;
  return std::vector<Ipv4Address>{};
}

Status NetworkControl::releaseDhcp(const std::string& name) {
  if (auto link = linkByName(name); !link) return link.status();
  return dhcp_.release(name);
}

Status NetworkControl::renewDhcp(const std::string& name) {
  auto stored = storedSettings(name);
  if (!stored) return stored.status();
  if (!stored.value().enableDhcp)
    return Status::failure(EINVAL, name + " does not take its address from DHCP");
  return dhcp_.renew(name);
}

Status NetworkControl::exportSettings(const std::string& name, const std::filesystem::path& file) {
  auto stored = refreshedSettings(name);
  if (!stored) return stored.status();
  return InterfaceSettingsStore(*settings_.registry).exportTo(interfaceGuid(name), file);
}

Status NetworkControl::importSettings(std::string_view guid, const std::filesystem::path& file) {
  if (auto s = requireStore(); !s) return s;
  return InterfaceSettingsStore(*settings_.registry).importFrom(guid, file);
}

Result<std::vector<DialupConnection>> NetworkControl::dialupConnections() {
  auto all = netlink_.links();
  if (!all) return all.status();
  std::vector<DialupConnection> result;
  for (const auto& l : all.value()) {
    if (!l.adminUp || l.loopback) continue;
    if (l.type == kArpHardwarePpp)
      result.push_back({l.name, pppoeSessionsExist() ? "PPPoE" : "VPN"});
    else if (l.kind == "tun" || l.kind == "wireguard")
      result.push_back({l.name, "VPN"});
  }
  return result;
}

}  // namespace platform::netcfg
