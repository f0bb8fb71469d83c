/*
 * Makes a static route last and later puts it back, first asking the kernel's routing netlink
 * which link reaches the gateway and whether the PC already has a route to that network. KeepRoute
 * then tries the keepers in order: the NetworkManager profile active on that link, a
 * systemd-networkd drop-in when networkd configures the link, and last the kernel route alone. A
 * manager that is absent or fails leaves at most a note, and control falls through to the next
 * keeper. A different route to the same destination, in the kernel or in the profile, stops
 * everything with nothing added. PutBackRoute re-adds the kernel route through the link index that
 * KeepRoute returned.
 */
#include "Platform/pcroutes/KeptRoute.h"

#include "Platform/net/MacAddress.h"
#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/pcroutes/NetworkdRoute.h"
#include "Platform/pcroutes/NmProfileRoute.h"

#include <map>

namespace platform::pcroutes {
namespace {

using platform::netcfg::NetlinkRoute;
using platform::netcfg::RouteInfo;

bool Holds(const RouteInfo& route, Ipv4Address address) {
  const Ipv4Address mask = Ipv4Address::MaskFromPrefix(route.prefixLength);
  return (route.destination.HostOrder() & mask.HostOrder()) ==
         (address.HostOrder() & mask.HostOrder());
}

// Text for messages in the form "dest/prefix via gw dev name metric m". "via" is left out for a
// directly connected route, and "dev" is left out when the index has no known link name.
std::string KernelRouteText(const RouteInfo& route, const std::map<int, std::string>& names) {
  std::string text = route.destination.ToString() + "/" + std::to_string(route.prefixLength);
  if (!route.gateway.IsZero()) text += " via " + route.gateway.ToString();
  const auto name = names.find(route.outIndex);
  if (name != names.end()) text += " dev " + name->second;
  return text + " metric " + std::to_string(route.metric);
}

// Only gateway, metric and outgoing link decide whether a held route is this one; callers compare
// destination and prefix beforehand.
bool SameRoute(const RouteInfo& held, const StaticRoute& route, int linkIndex) {
  return held.gateway == route.gateway && held.metric == route.metric && held.outIndex == linkIndex;
}

// The route goes in through linkIndex with replace off, so the call adds a route and does not ask
// to overwrite one.
platform::net::Status AddKernelRoute(NetlinkRoute& netlink, const StaticRoute& route,
                                     int linkIndex) {
  RouteInfo info;
  info.destination = route.network;
  info.prefixLength = route.prefixLength;
  info.gateway = route.gateway;
  info.outIndex = linkIndex;
  info.metric = route.metric;
  return netlink.AddRoute(info, /*replace=*/false);
}

}  // namespace

std::string StaticRoute::Destination() const {
  return network.ToString() + "/" + std::to_string(prefixLength);
}

std::string StaticRoute::ToString() const {
  return Destination() + " via " + gateway.ToString() + " metric " + std::to_string(metric);
}

KeepResult KeepRoute(const StaticRoute& route, const KeepSettings& settings) {
  KeepResult result;
  NetlinkRoute netlink;
  // Any failure to reach netlink returns with keeper still NotAdded and the message in error.
  if (!netlink.OpenStatus()) {
    result.error = netlink.OpenStatus().Message();
    return result;
  }
  auto routes = netlink.Routes();
  auto links = netlink.Links();
  if (!routes || !links) {
    result.error = !routes ? routes.Status().Message() : links.Status().Message();
    return result;
  }
  std::map<int, std::string> names;
  for (const auto& link : links.value()) names[link.index] = link.name;

  // The adapter toward the gateway: the narrowest network of a link that holds it.
  const RouteInfo* way = nullptr;
  for (const RouteInfo& held : routes.value())
    if (held.gateway.IsZero() && held.outIndex > 0 && !held.IsDefault() &&
        Holds(held, route.gateway) && (!way || held.prefixLength > way->prefixLength))
      way = &held;
  if (!way) {
    result.error = "no adapter of the PC is on the network of " + route.gateway.ToString();
    return result;
  }
  result.linkIndex = way->outIndex;
  result.linkName = names[way->outIndex];
  // The MAC lets NetworkManager's device be matched by hardware address as well as by name; it
  // stays empty when the link has none.
  std::string linkMac;
  for (const auto& link : links.value())
    if (link.index == result.linkIndex && link.hasMac) linkMac = platform::net::FormatMac(link.mac);

  // A route the PC has to that network is the user's unless it is this very route.
  bool inKernel = false;
  // Every held route to exactly this destination and prefix is checked. The first one whose
  // gateway, metric or link differs is reported as the user's, and nothing is added. Matching ones
  // only mark the route as already in the kernel.
  for (const RouteInfo& held : routes.value()) {
    if (held.destination != route.network || held.prefixLength != route.prefixLength) continue;
    if (!SameRoute(held, route, result.linkIndex)) {
      result.keeper = Keeper::UsersRoute;
      result.usersRoute = KernelRouteText(held, names);
      return result;
    }
    inKernel = true;
  }
  // Used once a keeper has stored the route. A failure to add the kernel route here is only a
  // note, because the keeper holds the route anyway.
  const auto applyNow = [&] {
    if (inKernel) return;
    const auto added = AddKernelRoute(netlink, route, result.linkIndex);
    if (!added) result.notes.push_back("the kernel route was not added now: " + added.Message());
  };

  if (settings.askNetworkManager) {
    using State = NmProfileResult::State;
    const NmProfileResult nm =
        AddRouteToNmProfile(result.linkName, linkMac, route, settings.networkManagerBound);
    result.where = nm.profile;
    switch (nm.state) {
      // The profile was saved and reapplied on the device, so no kernel route is added here.
      case State::Added:
        result.keeper = Keeper::NetworkManager;
        result.notes.push_back("the profile's routes before: " + nm.before);
        return result;
      case State::AlreadyThere:
        result.keeper = Keeper::NetworkManager;
        result.notes.push_back("the profile \"" + nm.profile + "\" has the route already");
        applyNow();
        return result;
      case State::SavedNotApplied:
        result.keeper = Keeper::NetworkManager;
        result.notes.push_back("the profile's routes before: " + nm.before);
        result.notes.push_back("the profile \"" + nm.profile +
                               "\" was saved but not applied: " + nm.error);
        applyNow();
        return result;
      // The profile already routes this network differently; that route is reported as the user's,
      // and nothing is changed.
      case State::ProfileHasOther:
        result.keeper = Keeper::UsersRoute;
        result.usersRoute = nm.existing + " (NetworkManager profile \"" + nm.profile + "\")";
        return result;
      case State::NoAnswer:
        result.notes.push_back("NetworkManager did not answer within " +
                               std::to_string(settings.networkManagerBound.count()) + " ms (" +
                               nm.error + "): it is left as it is");
        break;
      case State::NotManaging:
      case State::Failed:
        result.notes.push_back("NetworkManager: " + nm.error);
        break;
      case State::NotRunning:
        break;
    }
    // where may hold the profile name from NetworkManager's answer; it is cleared because that
    // keeper did not end the search.
    result.where.clear();
  }

  // Empty when no networkd of this namespace configures the link, in which case the drop-in step
  // is skipped.
  const std::string networkFile =
      NetworkdNetworkFile(result.linkIndex, settings.networkdStateFolder);
  if (!networkFile.empty()) {
    const DropInResult dropIn =
        WriteNetworkdDropIn(networkFile, settings.networkdConfigFolder, route);
    if (dropIn.written) {
      result.keeper = Keeper::Networkd;
      result.where = dropIn.path;
      if (dropIn.alreadyThere) result.notes.push_back("the drop-in was there already");
      applyNow();
      return result;
    }
    result.notes.push_back("systemd-networkd configures " + result.linkName +
                           " but its drop-in was not written: " + dropIn.error);
  }

  // Last resort, the kernel route alone. Here a failed add is an error rather than a note, because
  // nothing else keeps the route.
  if (!inKernel) {
    const auto added = AddKernelRoute(netlink, route, result.linkIndex);
    if (!added) {
      result.error = added.Message();
      return result;
    }
  }
  result.keeper = Keeper::UntilRestart;
  return result;
}

// Returns empty both after adding the route and when exactly this route is already there.
std::string PutBackRoute(const StaticRoute& route, int linkIndex) {
  NetlinkRoute netlink;
  if (!netlink.OpenStatus()) return netlink.OpenStatus().Message();
  auto links = netlink.Links();
  auto routes = netlink.Routes();
  if (!links || !routes) return !links ? links.Status().Message() : routes.Status().Message();
  std::map<int, std::string> names;
  for (const auto& link : links.value()) names[link.index] = link.name;
  if (!names.contains(linkIndex)) return "its adapter is gone";
  // The first held route to the same destination and prefix decides: if it is this very route
  // there is nothing to do; any other route is the PC's own and is left alone.
  for (const RouteInfo& held : routes.value())
    if (held.destination == route.network && held.prefixLength == route.prefixLength)
      return SameRoute(held, route, linkIndex)
                 ? std::string()
                 : "the PC has a route of its own to that network now (" +
                       KernelRouteText(held, names) + "): left as it is";
  // When the plain add fails for any reason, the on-link form is tried once, and its error is the
  // one returned.
  if (AddKernelRoute(netlink, route, linkIndex)) return {};
  // No network of the link holds the gateway any more: the gateway is on the link all the same.
  platform::netcfg::LinkRoute onLink;
  onLink.destination = route.Destination();
  onLink.gateway = route.gateway.ToString();
  onLink.metric = route.metric;
  onLink.onLink = true;
  const auto added = netlink.AddLinkRoute(linkIndex, onLink);
  return added ? std::string() : added.Message();
}

}  // namespace platform::pcroutes
