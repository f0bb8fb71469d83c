/*
 * Checks a requested route, hands it to pcroutes::KeepRoute to be added where it lasts, and
 * records each added route in a process-wide list guarded by a mutex. PutBackKeptPcRoutes copies
 * that list under the lock and asks PutBackRoute for each entry, so routes a rollback dropped can
 * be restored. AddPcRouteForSteps wraps AddPcRoute for the steps and also appends every result to
 * VpnPcRouteResults.
 */
#include "Ordana/device/search/PcRoutes.h"

#include <mutex>
#include <optional>

#include "Platform/net/Ipv4Address.h"
#include "Platform/pcroutes/KeptRoute.h"

using platform::net::Ipv4Address;
namespace pcroutes = platform::pcroutes;

namespace {

struct KeptRoute {
  pcroutes::StaticRoute route;
  int linkIndex = 0;
};

std::mutex keptLock;
// A function-local static, so the list is built on first use; each access in this file holds
// keptLock.
std::vector<KeptRoute>& Kept() {
  static std::vector<KeptRoute> kept;
  return kept;
}

PcRouteResult::Kept KeptAs(pcroutes::Keeper keeper) {
  switch (keeper) {
    case pcroutes::Keeper::NetworkManager:
      return PcRouteResult::Kept::Profile;
    case pcroutes::Keeper::Networkd:
      return PcRouteResult::Kept::NetworkdDropIn;
    case pcroutes::Keeper::UntilRestart:
      return PcRouteResult::Kept::UntilRestart;
    case pcroutes::Keeper::UsersRoute:
      return PcRouteResult::Kept::UsersRoute;
    case pcroutes::Keeper::NotAdded:
      break;
  }
  // NotAdded and any value outside the enum both end here.
  return PcRouteResult::Kept::NotAdded;
}

}  // namespace

PcRouteResult AddPcRoute(const PcRoute& route, const PcRouteKeepers& keepers) {
  PcRouteResult result;
  result.route = route.network + "/" + std::to_string(route.prefixLength);
  result.gateway = route.gateway;
  const auto refused = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  const std::optional<Ipv4Address> network = Ipv4Address::Parse(route.network);
  const std::optional<Ipv4Address> gateway = Ipv4Address::Parse(route.gateway);
  if (!network) return refused("\"" + route.network + "\" is no IPv4 network");
  if (!gateway) return refused("\"" + route.gateway + "\" is no IPv4 gateway");
  if (route.prefixLength < 0 || route.prefixLength > 32)
    return refused("the prefix length " + std::to_string(route.prefixLength) +
                   " is outside 0 to 32");
  if (route.metric < 0)
    return refused("the metric " + std::to_string(route.metric) + " is negative");
  const unsigned prefix = static_cast<unsigned>(route.prefixLength);
  if ((network->HostOrder() & ~Ipv4Address::MaskFromPrefix(prefix).HostOrder()) != 0)
    return refused(route.network + " is not the network of /" + std::to_string(prefix));

  const pcroutes::StaticRoute wanted{*network, prefix, *gateway,
                                     static_cast<unsigned>(route.metric)};
  pcroutes::KeepSettings settings;
  settings.askNetworkManager = keepers.askNetworkManager;
  settings.networkManagerBound = keepers.networkManagerBound;
  settings.networkdStateFolder = keepers.networkdStateFolder;
  settings.networkdConfigFolder = keepers.networkdConfigFolder;
  const pcroutes::KeepResult kept = pcroutes::KeepRoute(wanted, settings);
  result.kept = KeptAs(kept.keeper);
  result.where = kept.where;
  result.usersRoute = kept.usersRoute;
  result.error = kept.error;
  result.notes = kept.notes;
  // Only routes that Added() accepts are remembered, together with the link index KeepRoute
  // reported, which PutBackRoute is given later.
  if (result.Added()) {
    const std::lock_guard lock(keptLock);
    Kept().push_back({wanted, kept.linkIndex});
  }
  return result;
}

std::string AddPcRouteForSteps(const std::string& network, int prefixLength,
                               const std::string& gateway, int metric) {
  PcRouteResult result = AddPcRoute({network, prefixLength, gateway, metric});
  // A route that was kept in any way gives the steps no error, even when result.error carries text
  // such as a note about a route of the user's.
  std::string error = result.kept == PcRouteResult::Kept::NotAdded ? result.error : std::string();
  VpnPcRouteResults().push_back(std::move(result));
  return error;
}

std::vector<std::string> PutBackKeptPcRoutes() {
  std::vector<KeptRoute> kept;
  {
    const std::lock_guard lock(keptLock);
    // The list is copied so the lock is not held during the PutBackRoute calls.
    kept = Kept();
  }
  std::vector<std::string> lines;
  for (const KeptRoute& each : kept) {
    const std::string why = pcroutes::PutBackRoute(each.route, each.linkIndex);
    if (!why.empty())
      lines.push_back("The PC route " + each.route.ToString() + " could not be put back: " + why);
  }
  return lines;
}
