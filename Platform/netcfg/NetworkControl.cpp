/*
 * Reads and changes the PC's network configuration (links, IPv4 addresses, routes, neighbours, the
 * DHCP client and the resolver) by combining the netlink socket in netlink_, the DHCP client in
 * dhcp_, the resolver target in resolver_ and an optional settings store keyed by each link's
 * Guid. An interface's settings are read from the kernel (KernelSettings), kept in the store
 * (StoredSettings, RefreshedSettings) and put back on the link (ApplyStoredSettings). Changing
 * calls first refresh the stored copy from the live state, then save the edited copy and apply it.
 * Taking a link down stores its settings first; bringing it up applies them again. Addresses added
 * through AddAddress carry a ":rl" label, so DeleteAddress removes only those.
 */
#include "Platform/netcfg/NetworkControl.h"

#include <algorithm>
#include <fstream>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::netcfg {
namespace {

// Compared with a link's hardware type in DialupConnections; it is the value the kernel uses for
// PPP links.
constexpr unsigned kArpHardwarePpp = 512;

bool SameAddress(const AddressInfo& a, Ipv4Address address, Ipv4Address mask) {
  return a.address == address && a.Mask() == mask;
}

// The label of the temporary addresses added by context. A link name too long to carry the
// suffix within the 15 bytes of a label is cut: the kernel does not require the link's full name.
std::string TemporaryLabel(const std::string& name) {
  constexpr std::string_view suffix = ":rl";
  // IFNAMSIZ is 16, so at most 12 bytes of the name are kept: "enp0s31f6abcdef" gives
  // "enp0s31f6abc:rl", exactly 15 bytes.
  return name.substr(0, IFNAMSIZ - 1 - suffix.size()) + std::string(suffix);
}

bool IsTemporary(const AddressInfo& a, const std::string& name) {
  // Exact comparison: an address whose label is just the link name, or any other label, is not
  // temporary.
  return a.label == TemporaryLabel(name);
}

// The kernel's PPPoE session table lists one line per session after its header.
bool PppoeSessionsExist() {
  std::ifstream table("/proc/net/pppoe");
  std::string line;
  int lines = 0;
  while (std::getline(table, line)) lines += line.empty() ? 0 : 1;
  // The header alone gives one line, and an unreadable or missing table gives none; either way the
  // result is false.
  return lines > 1;
}

}  // namespace

namespace {

// An explicit resolver file wins over the system resolver; with neither, the target is
// default-constructed.
ResolverTarget ResolverTargetOf(const PcNetworkSettings& settings) {
  if (!settings.resolverFile.empty()) return {ResolverTarget::Kind::File, settings.resolverFile};
  return settings.systemResolver ? SystemResolverTarget() : ResolverTarget{};
}

}  // namespace

// resolver_ is built from the member settings_ because the parameter has already been moved from.
// When the DHCP settings name neither a resolver file nor a resolved link, they take resolver_'s
// file and kind, so the DHCP client writes its servers to the same place as this class.
NetworkControl::NetworkControl(PcNetworkSettings settings)
    : settings_(std::move(settings)), resolver_(ResolverTargetOf(settings_)), dhcp_([this] {
        DhcpClientSettings d = settings_.dhcp;
        if (d.resolverFile.empty() && !d.resolvedLink) {
          d.resolverFile = resolver_.file;
          d.resolvedLink = resolver_.kind == ResolverTarget::Kind::Resolved;
        }
        return d;
      }()) {}

// Used by the methods that dereference settings_.registry, so that a missing store fails with
// EINVAL before that happens.
Status NetworkControl::RequireStore() const {
  if (!settings_.registry) return Status::Failure(EINVAL, "no settings store is configured");
  return Status::Ok();
}

// Marks an Ethernet link as physical only if it is also listed in physicalLinks; its media subtype
// is then taken from that list. A listed link that is not Ethernet is left unmarked.
Result<std::vector<LinkInfo>> NetworkControl::ClassifiedLinks() {
  auto all = netlink_.Links();
  if (!all) return all;
  for (auto& l : all.value()) {
    const auto named = settings_.physicalLinks.find(l.name);
    if (named == settings_.physicalLinks.end() || !l.IsEthernet()) continue;
    l.physical = true;
    l.mediaSubType = named->second;
  }
  return all;
}

Result<std::vector<LinkInfo>> NetworkControl::Links() { return ClassifiedLinks(); }

// Reads the unclassified list, so the returned link never has physical or mediaSubType filled in.
// Loopback is skipped: asking for it fails with ENODEV.
Result<LinkInfo> NetworkControl::LinkByName(const std::string& name) {
  auto all = netlink_.Links();
  if (!all) return all.Status();
  for (auto& l : all.value()) {
    if (l.name == name && !l.loopback) return l;
  }
  return Status::Failure(ENODEV, "no network interface named \"" + name + "\"");
}

Result<std::vector<Adapter>> NetworkControl::Adapters() {
  auto all = ClassifiedLinks();
  if (!all) return all.Status();
  std::vector<Adapter> result;
  for (const auto& l : all.value()) {
    if (!l.IsAdapter()) continue;
    result.push_back({l.name, l.HardwareId(), l.InstanceId(), l.Description(), l.mediaSubType});
  }
  return result;
}

// Reads the link, address and route tables once each, then joins them by link index; only adapters
// that are administratively up are listed.
Result<std::vector<NetworkInterface>> NetworkControl::Interfaces() {
  auto all = ClassifiedLinks();
  if (!all) return all.Status();
  auto table = netlink_.Addresses();
  if (!table) return table.Status();
  auto routeTable = netlink_.Routes();
  if (!routeTable) return routeTable.Status();

  std::vector<NetworkInterface> result;
  for (const auto& l : all.value()) {
    if (!l.IsAdapter() || !l.adminUp) continue;
    NetworkInterface entry;
    entry.guid = l.Guid();
    entry.name = l.name;
    entry.index = static_cast<std::uint32_t>(l.index);
    entry.pnpInstanceId = l.InstanceId();
    entry.mediaSubType = l.mediaSubType;
    entry.description = l.Description();
    entry.mac = l.mac;
    entry.operStatus = l.operStatus;
    bool expiringAddress = false;
    for (const auto& a : table.value()) {
      if (a.index != l.index) continue;
      entry.addresses.push_back({a.address, a.Mask()});
      expiringAddress = expiringAddress || a.Expires();
    }
    // A link with no IPv4 address still reports one entry, default-constructed.
    if (entry.addresses.empty()) entry.addresses.push_back({});
    for (const auto& r : routeTable.value()) {
      // The first default route through the link that has a gateway, in the kernel's dump order.
      if (r.IsDefault() && r.outIndex == l.index && !r.gateway.IsZero()) {
        entry.gateway = r.gateway;
        break;
      }
    }
    // DHCP state: the store says; without an entry, a running client or an address with a
    // lease lifetime means DHCP.
    std::optional<InterfaceSettings> stored;
    // A store that fails to load is treated like a missing entry, so the method falls back on the
    // running client and lease lifetimes.
    if (settings_.registry) {
      if (auto loaded = InterfaceSettingsStore(*settings_.registry).Load(l.Guid()); loaded)
        stored = loaded.value();
    }
    const auto lease = dhcp_.Lease(l.name);
    entry.dhcpEnabled =
        stored ? stored->enableDhcp : (dhcp_.RunningClient(l.name) || expiringAddress);
    // The server comes from the lease when it names one, otherwise from the store, otherwise it is
    // zero.
    if (entry.dhcpEnabled)
      entry.dhcpServer =
          lease && lease->server ? lease->server : (stored ? stored->dhcpServer : Ipv4Address());
    result.push_back(std::move(entry));
  }
  return result;
}

Result<std::vector<AddressInfo>> NetworkControl::AddressTable() { return netlink_.Addresses(); }

Result<std::uint32_t> NetworkControl::AddAddress(int index, Ipv4Address address, Ipv4Address mask) {
  const auto prefix = mask.PrefixOfMask();
  if (!prefix) return Status::Failure(EINVAL, "not a network mask: " + mask.ToString());
  std::string label;
  // If the links cannot be read or none has this index, the label stays empty.
  if (auto all = netlink_.Links()) {
    for (const auto& l : all.value()) {
      if (l.index == index) label = TemporaryLabel(l.name);
    }
  }
  // replace is false, so adding an address the link already has fails instead of taking it over.
  if (auto s = netlink_.AddAddress(index, address, *prefix, 0xffffffffu, false, label); !s)
    return s;
  return address.HostOrder();
}

Status NetworkControl::DeleteAddress(std::uint32_t context) {
  if (context == 0) return Status::Failure(EINVAL, "no address context");
  auto all = netlink_.Links();
  if (!all) return all.Status();
  auto table = netlink_.Addresses();
  if (!table) return table.Status();
  // Only the address this layer added: an equal one of the user's or of a DHCP lease carries
  // no such label and stays.
  for (const auto& a : table.value()) {
    if (a.address.HostOrder() != context) continue;
    for (const auto& l : all.value()) {
      if (l.index == a.index && IsTemporary(a, l.name))
        return netlink_.DeleteAddress(a.index, a.address, a.prefixLength, a.label);
    }
  }
  return Status::Failure(ENOENT, "no address " + Ipv4Address::FromHostOrder(context).ToString() +
                                     " added by the device search on this PC");
}

Result<std::vector<RouteInfo>> NetworkControl::Routes() { return netlink_.Routes(); }

// A failed read and a missing default route both give the zero address, so the caller cannot tell
// them apart.
Ipv4Address NetworkControl::DefaultGateway(int index) {
  auto table = netlink_.Routes();
  if (!table) return {};
  for (const auto& r : table.value()) {
    if (r.IsDefault() && r.outIndex == index && !r.gateway.IsZero()) return r.gateway;
  }
  return {};
}

Status NetworkControl::AddRoute(const RouteInfo& route) { return netlink_.AddRoute(route); }

Status NetworkControl::DeleteRoute(const RouteInfo& route) { return netlink_.DeleteRoute(route); }

Status NetworkControl::FlushNeighbours(int index) { return netlink_.FlushNeighbours(index); }

// Builds an InterfaceSettings from the live link; no store is involved. Addresses with a lifetime
// count as leased and make the link DHCP; temporary labelled addresses are skipped.
Result<InterfaceSettings> NetworkControl::KernelSettings(const LinkInfo& link) {
  InterfaceSettings s;
  auto table = netlink_.Addresses(link.index);
  if (!table) return table.Status();
  bool expiring = false;
  for (const auto& a : table.value()) {
    if (a.Expires())
      expiring = true;
    else if (!IsTemporary(a, link.name)) {
      s.addresses.emplace_back(a.address, a.Mask());
      // Kept where it is not the one an added address gets (its network's, none from /31).
      const Ipv4Address usual = a.prefixLength < 31 ? a.address | ~a.Mask() : Ipv4Address();
      if (a.broadcast != usual) s.broadcasts.emplace(a.address, a.broadcast);
    }
  }
  s.enableDhcp = dhcp_.RunningClient(link.name).has_value() || expiring;
  // On a DHCP link the static lists are dropped, because the lease brings its own address.
  if (s.enableDhcp) {
    s.addresses.clear();
    s.broadcasts.clear();
  }
  // The gateway is stored only for a static link; on a DHCP link the lease supplies it.
  if (const Ipv4Address gateway = DefaultGateway(link.index); gateway && !s.enableDhcp)
    s.gateways.push_back(gateway);
  if (const auto lease = dhcp_.Lease(link.name); lease && s.enableDhcp)
    s.dhcpServer = lease->server;
  // Taking the link down drops these; the subnet routes of its own addresses come back
  // with the addresses, and on a DHCP link the client's routes with the lease. A route of
  // protocol dhcp on a link set by hand has no client to bring it back: it is kept.
  auto routes = netlink_.LinkRoutes(link.index);
  if (!routes) return routes.Status();
  for (auto& route : routes.value())
    if (!s.enableDhcp || route.protocol != RTPROT_DHCP) s.routes.push_back(std::move(route));
  auto ipv6 = netlink_.StaticIpv6Addresses(link.index);
  if (!ipv6) return ipv6.Status();
  s.ipv6Addresses = ipv6.value();
  auto neighbours = netlink_.PermanentNeighbours(link.index);
  if (!neighbours) return neighbours.Status();
  s.neighbours = neighbours.value();
  return s;
}

// A stored entry wins. Without one, the kernel's state is saved as the entry, so later calls see
// the same settings even if the link changes.
Result<InterfaceSettings> NetworkControl::StoredSettings(const std::string& name) {
  if (auto s = RequireStore(); !s) return s;
  auto link = LinkByName(name);
  if (!link) return link.Status();
  InterfaceSettingsStore store(*settings_.registry);
  auto loaded = store.Load(link.value().Guid());
  if (!loaded) return loaded.Status();
  if (loaded.value()) return *loaded.value();
  auto seeded = KernelSettings(link.value());
  if (!seeded) return seeded.Status();
  if (auto s = store.Save(link.value().Guid(), seeded.value()); !s) return s;
  return seeded.value();
}

// Order matters here. A link that is down, or one with an imported entry still pending, returns
// the stored settings untouched. Otherwise the live state replaces the entry: name servers come
// from the store, since the kernel holds none, and so does the DHCP server when no lease names
// one.
Result<InterfaceSettings> NetworkControl::RefreshedSettings(const std::string& name) {
  if (auto s = RequireStore(); !s) return s;
  auto link = LinkByName(name);
  if (!link) return link.Status();
  // A link that is off has lost its routes: its live state is not its settings.
  if (!link.value().adminUp) return StoredSettings(name);
  InterfaceSettingsStore store(*settings_.registry);
  const std::string guid = link.value().Guid();
  auto pending = store.ImportPending(guid);
  if (!pending) return pending.Status();
  if (pending.value()) return StoredSettings(name);
  auto loaded = store.Load(guid);
  if (!loaded) return loaded.Status();
  auto live = KernelSettings(link.value());
  if (!live) return live.Status();
  InterfaceSettings s = live.value();
  if (loaded.value()) {
    s.nameServers = loaded.value()->nameServers;
    if (s.enableDhcp && s.dhcpServer.IsZero()) s.dhcpServer = loaded.value()->dhcpServer;
  }
  if (auto saved = store.Save(guid, s); !saved) return saved;
  return s;
}

Status NetworkControl::ApplyDnsToResolver(const InterfaceSettings& settings,
                                          const std::string& name) {
  // The interface's own servers come first, then a DHCP lease's. A static interface without
  // servers leaves the resolver as it is and returns success.
  if (!settings.nameServers.empty())
    return SetResolverServers(resolver_, name, settings.nameServers);
  // A static interface without servers of its own has none: an old lease's are not its.
  if (const auto lease = dhcp_.Lease(name); lease && settings.enableDhcp)
    return SetResolverServers(resolver_, name, lease->dnsServers);
  return Status::Ok();
}

Result<ResolverState> NetworkControl::ResolverStateOf(const std::string& name) {
  if (auto link = LinkByName(name); !link) return link.Status();
  return ReadResolverState(resolver_, name);
}

Status NetworkControl::RestoreResolver(const std::string& name, const ResolverState& state) {
  if (auto link = LinkByName(name); !link) return link.Status();
  return RestoreResolverState(resolver_, name, state);
}

// IPv6 addresses and neighbours are tried in full, and the first failure among them is kept.
// Routes are retried in rounds. Example: route A whose gateway is reached through route B, listed
// before B: round one adds B and A fails, round two adds A, and the loop ends with nothing left.
Status NetworkControl::ApplyRoutesAndIpv6(const InterfaceSettings& settings, int index) {
  Status result;
  for (const auto& address : settings.ipv6Addresses) {
    if (auto added = netlink_.AddIpv6Address(index, address); !added && result) result = added;
  }
  for (const auto& neighbour : settings.neighbours) {
    if (auto added = netlink_.AddPermanentNeighbour(index, neighbour); !added && result)
      result = added;
  }
  // A route's gateway may be reached through another stored route: add again what failed
  // while a round adds anything. A route that cannot be added does not stop the others.
  std::vector<StoredRoute> left = settings.routes;
  Status routeResult;
  // The loop stops when a round adds nothing; routeResult then holds only that last round's
  // failures.
  for (bool progress = true; progress && !left.empty();) {
    progress = false;
    routeResult = Status::Ok();
    std::vector<StoredRoute> failed;
    for (const auto& r : left) {
      if (auto added = netlink_.AddLinkRoute(index, r); added) {
        progress = true;
      } else {
        failed.push_back(r);
        // The first failure is taken as it is; later ones are appended to its message, keeping the
        // first error number.
        routeResult = routeResult ? added
                                  : Status::Failure(routeResult.ErrorNumber(),
                                                    routeResult.Message() + "; " + added.Message());
      }
    }
    left = std::move(failed);
  }
  // A failure of the IPv6 addresses or neighbours is reported before a route failure.
  return result ? routeResult : result;
}

Status NetworkControl::ApplyStoredSettings(const std::string& name) {
  auto link = LinkByName(name);
  if (!link) return link.Status();
  auto stored = StoredSettings(name);
  if (!stored) return stored.Status();
  const InterfaceSettings& s = stored.value();
  const int index = link.value().index;

  if (s.enableDhcp) {
    // Static addresses go; the client brings the leased one.
    if (auto table = netlink_.Addresses(index)) {
      for (const auto& a : table.value()) {
        // Every address without a lifetime is deleted, labelled temporary ones included; failed
        // deletions are ignored.
        if (!a.Expires()) netlink_.DeleteAddress(index, a.address, a.prefixLength);
      }
    }
    // If the client cannot start, routes, DNS and the pending import are left as they are.
    if (auto started = dhcp_.Start(name); !started) return started;
    const Status extras = ApplyRoutesAndIpv6(s, index);
    if (auto dns = ApplyDnsToResolver(s, name); !dns) return dns;
    if (auto cleared =
            InterfaceSettingsStore(*settings_.registry).ClearImportPending(link.value().Guid());
        !cleared)
      return cleared;
    // A route or IPv6 failure is reported only after DNS and the pending import have been handled.
    return extras;
  }

  if (auto stopped = dhcp_.Stop(name); !stopped) return stopped;
  auto table = netlink_.Addresses(index);
  if (!table) return table.Status();
  // Addresses not in the stored list are deleted; failures here do not stop the method.
  for (const auto& a : table.value()) {
    const bool wanted = std::any_of(s.addresses.begin(), s.addresses.end(), [&](const auto& p) {
      return SameAddress(a, p.first, p.second);
    });
    if (!wanted) netlink_.DeleteAddress(index, a.address, a.prefixLength);
  }
  Status result;
  // The check uses the table read before the deletions; that is enough, because matching addresses
  // were not deleted. Without a kept broadcast, nullopt lets the add derive the network's one.
  for (const auto& [address, mask] : s.addresses) {
    const bool present =
        std::any_of(table.value().begin(), table.value().end(),
                    [&](const AddressInfo& a) { return SameAddress(a, address, mask); });
    if (!present) {
      const auto kept = s.broadcasts.find(address);
      const std::optional<Ipv4Address> broadcast =
          kept == s.broadcasts.end() ? std::nullopt : std::optional(kept->second);
      if (auto added = netlink_.AddAddress(index, address, *mask.PrefixOfMask(), 0xffffffffu, false,
                                           {}, broadcast);
          !added && result)
        result = added;
    }
  }
  // Default routes of the main table through this link: exactly the stored gateway, as the
  // kept route of that gateway has it when there is one.
  const auto isStoredDefault = [&](const StoredRoute& r) {
    return r.family == AF_INET && r.table == 254 && r.destination == "0.0.0.0/0" &&
           !s.gateways.empty() && r.gateway == s.gateways.front().ToString();
  };
  // Default routes through this link with another gateway are deleted; with no gateway stored, all
  // of them are.
  if (auto routeTable = netlink_.Routes()) {
    for (const auto& r : routeTable.value()) {
      const bool wanted = !s.gateways.empty() && r.gateway == s.gateways.front();
      if (r.IsDefault() && r.outIndex == index && !wanted) netlink_.DeleteRoute(r);
    }
  }
  // If a kept route already covers the gateway, ApplyRoutesAndIpv6 adds it with its own metrics.
  // Otherwise a plain route is added, replacing one with the same destination and metric.
  if (!s.gateways.empty() && std::none_of(s.routes.begin(), s.routes.end(), isStoredDefault)) {
    RouteInfo route;
    route.gateway = s.gateways.front();
    route.outIndex = index;
    if (auto added = netlink_.AddRoute(route, true); !added && result) result = added;
  }
  if (auto dns = ApplyDnsToResolver(s, name); !dns && result) result = dns;
  // Routes are put back as far as they go; one that cannot be is reported, and does not keep
  // an imported entry waiting to be applied again.
  const Status extras = ApplyRoutesAndIpv6(s, index);
  // The pending import is cleared only when the addresses, gateway and DNS succeeded; route
  // failures do not block it.
  if (result)
    result = InterfaceSettingsStore(*settings_.registry).ClearImportPending(link.value().Guid());
  return result ? extras : result;
}

// Each link whose InstanceId contains text is switched, so several may match. switched lists every
// link that changed, while result and status describe the last matched link only.
SwitchOutcome NetworkControl::SetConnectionEnabled(std::string_view text, bool enable) {
  SwitchOutcome outcome;
  // An empty text would be contained in every id and switch the whole PC.
  if (text.empty()) {
    outcome.status = Status::Failure(ENODEV, "no plug-and-play id given");
    return outcome;
  }
  auto all = netlink_.Links();
  if (!all) {
    outcome.result = SwitchResult::Failed;
    outcome.status = all.Status();
    return outcome;
  }
  bool matched = false;
  for (const auto& l : all.value()) {
    if (l.loopback || l.InstanceId().find(text) == std::string::npos) continue;
    matched = true;
    Status status;
    // Only a link not already in the wanted state is touched.
    if (l.adminUp != enable) {
      if (!enable) {
        // Keep what the link had before it goes down, then stop its DHCP client. A link
        // whose settings cannot be kept stays up: switched on again it would lose them.
        if (settings_.registry) {
          // Without a store nothing is kept, and the link goes down anyway.
          if (auto stored = RefreshedSettings(l.name); !stored) status = stored.Status();
        }
        // The stop result is ignored: the link goes down even if the client does not stop cleanly.
        if (status) dhcp_.Stop(l.name);
      }
      if (status) {
        if (auto switched = netlink_.SetLinkUp(l.index, enable); !switched)
          status = switched;
        else if (enable && settings_.registry)
          status = ApplyStoredSettings(l.name);
      }
    }
    auto after = LinkByName(l.name);
    // The state is read again rather than trusting status, so a link that came up while a later
    // step failed is still listed as switched, with result Failed.
    if (after && after.value().adminUp != l.adminUp) {
      outcome.switched.push_back(l.name);
      outcome.result = status ? SwitchResult::Switched : SwitchResult::Failed;
    } else {
      outcome.result = status ? SwitchResult::Unchanged : SwitchResult::Failed;
      // Example: enabling a link that is already up leaves status Ok, so it becomes Unchanged with
      // EALREADY.
      if (status)
        status = Status::Failure(EALREADY, l.name + " is " + (enable ? "on" : "off") + " already");
    }
    outcome.status = status;
  }
  if (!matched)
    outcome.status = Status::Failure(ENODEV, "no connection matches \"" + std::string(text) + "\"");
  return outcome;
}

// Saves and applies DHCP settings, and succeeds only if a lease and a running client follow.
// Otherwise it stops the client, then saves and applies the previous settings again.
Status NetworkControl::SetAddressDhcp(const std::string& name) {
  auto stored = RefreshedSettings(name);
  if (!stored) return stored.Status();
  const InterfaceSettings previous = stored.value();
  InterfaceSettings s = previous;
  s.enableDhcp = true;
  s.addresses.clear();
  s.gateways.clear();
  // The lease brings the default route.
  std::erase_if(s.routes, [](const StoredRoute& r) {
    // Main-table IPv4 default routes are dropped from the kept routes.
    return r.family == AF_INET && r.table == 254 && r.destination == "0.0.0.0/0";
  });
  InterfaceSettingsStore store(*settings_.registry);
  if (auto saved = store.Save(InterfaceGuid(name), s); !saved) return saved;
  Status applied = ApplyStoredSettings(name);
  if (dhcp_.Lease(name) && dhcp_.RunningClient(name)) return applied;
  // Without a lease the link would be left with no address at all: it keeps what it had, and
  // the caller hears why.
  if (applied) applied = Status::Failure(ETIMEDOUT, "no DHCP server gave " + name + " an address");
  dhcp_.Stop(name);
  if (auto saved = store.Save(InterfaceGuid(name), previous); !saved)
    return Status::Failure(
        applied.ErrorNumber(),
        applied.Message() + "; the earlier settings not kept: " + saved.Message());
  if (auto restored = ApplyStoredSettings(name); !restored)
    return Status::Failure(
        applied.ErrorNumber(),
        applied.Message() + "; the earlier settings not brought back: " + restored.Message());
  return applied;
}

// With no servers of its own, a DHCP interface gets its lease's servers from ApplyDnsToResolver.
Status NetworkControl::SetDnsDhcp(const std::string& name) { return SetDnsServers(name, {}); }

Status NetworkControl::SetDnsServers(const std::string& name,
                                     const std::vector<Ipv4Address>& servers) {
  auto stored = RefreshedSettings(name);
  if (!stored) return stored.Status();
  InterfaceSettings s = stored.value();
  s.nameServers = servers;
  if (auto saved = InterfaceSettingsStore(*settings_.registry).Save(InterfaceGuid(name), s); !saved)
    return saved;
  return ApplyDnsToResolver(s, name);
}

// With a store, its servers are returned when it has some or when the interface is static.
// Otherwise the lease's servers are returned, or none.
Result<std::vector<Ipv4Address>> NetworkControl::DnsServers(int index) {
  auto all = netlink_.Links();
  if (!all) return all.Status();
  const auto link = std::find_if(all.value().begin(), all.value().end(), [&](const LinkInfo& l) {
    return l.index == index && !l.loopback;
  });
  if (link == all.value().end())
    return Status::Failure(ENODEV, "no interface with index " + std::to_string(index));
  if (settings_.registry) {
    auto loaded = InterfaceSettingsStore(*settings_.registry).Load(link->Guid());
    if (!loaded) return loaded.Status();
    // Stored servers are the interface's own; a static interface has only those, whatever
    // lease file an earlier DHCP session left behind.
    if (loaded.value() && (!loaded.value()->nameServers.empty() || !loaded.value()->enableDhcp))
      return loaded.value()->nameServers;
  }
  if (const auto lease = dhcp_.Lease(link->name)) return lease->dnsServers;
  return std::vector<Ipv4Address>{};
}

Status NetworkControl::ReleaseDhcp(const std::string& name, const DhcpStop& stop) {
  // Only checks that the link exists; no store is needed.
  if (auto link = LinkByName(name); !link) return link.Status();
  return dhcp_.release(name, stop);
}

Status NetworkControl::RenewDhcp(const std::string& name, const DhcpStop& stop) {
  // Without a store entry, StoredSettings seeds one from the kernel, so this call may write to the
  // store.
  auto stored = StoredSettings(name);
  if (!stored) return stored.Status();
  if (!stored.value().enableDhcp)
    return Status::Failure(EINVAL, name + " does not take its address from DHCP");
  return dhcp_.Renew(name, stop);
}

Status NetworkControl::ExportSettings(const std::string& name, const std::filesystem::path& file) {
  // Refreshing first makes the exported entry match the link's current state.
  auto stored = RefreshedSettings(name);
  if (!stored) return stored.Status();
  return InterfaceSettingsStore(*settings_.registry).ExportTo(InterfaceGuid(name), file);
}

Status NetworkControl::ImportSettings(std::string_view guid, const std::filesystem::path& file) {
  if (auto s = RequireStore(); !s) return s;
  // The guid is not checked against any link. While the store reports an import pending for it,
  // RefreshedSettings returns the stored entry instead of overwriting it with the live state.
  return InterfaceSettingsStore(*settings_.registry).ImportFrom(guid, file);
}

Result<std::vector<DialupConnection>> NetworkControl::DialupConnections() {
  auto all = netlink_.Links();
  if (!all) return all.Status();
  std::vector<DialupConnection> result;
  for (const auto& l : all.value()) {
    if (!l.adminUp || l.loopback) continue;
    // Whether a PPP link counts as PPPoE depends on any PPPoE session on the PC, not on this
    // link's own; the table is read again for each PPP link.
    if (l.type == kArpHardwarePpp)
      result.push_back({l.name, PppoeSessionsExist() ? "PPPoE" : "VPN"});
    else if (l.kind == "tun" || l.kind == "wireguard")
      result.push_back({l.name, "VPN"});
  }
  return result;
}

}  // namespace platform::netcfg
