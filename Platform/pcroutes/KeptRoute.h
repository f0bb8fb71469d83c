#pragma once
// A static route of the PC that lasts: written where the manager of the PC's adapter toward the
// gateway keeps its settings, so that the manager neither removes it nor loses it at the next
// start. NetworkManager: the route goes into the profile of the connection active on the
// adapter (saved to disk) and is applied at once. systemd-networkd: a drop-in of the link's
// .network file, and the kernel route now. Nothing manages the adapter: the kernel route alone,
// which lasts until the PC restarts. A route the PC already has to that network is never
// replaced. Plain C++ over libnm, the kernel's routing netlink and files; no Qt.

#include "Platform/net/Ipv4Address.h"

#include <chrono>
#include <string>
#include <vector>

namespace platform::pcroutes {

using platform::net::Ipv4Address;

struct StaticRoute {
  Ipv4Address network;  // the network of its prefix
  unsigned prefixLength = 0;
  Ipv4Address gateway;
  unsigned metric = 0;

  // "10.0.0.0/8 via 192.168.1.1 metric 1"
  std::string ToString() const;
  // "10.0.0.0/8"
  std::string Destination() const;
};

// Where the route now lives.
enum class Keeper {
  // In the profile of the adapter's NetworkManager connection (`where` names the profile).
  NetworkManager,
  // In a systemd-networkd drop-in of the link (`where` is its path), and in the kernel.
  Networkd,
  // In the kernel only: it lasts until the PC restarts.
  UntilRestart,
  // The PC has a route of its own to that network (`usersRoute`): kept, nothing was added.
  UsersRoute,
  // Nothing was added (`error` says why).
  NotAdded,
};

struct KeepResult {
  Keeper keeper = Keeper::NotAdded;
  std::string linkName;  // the PC's adapter toward the gateway
  int linkIndex = 0;
  std::string where;       // the profile's name or the drop-in's path
  std::string usersRoute;  // the PC's own route to that network, as text
  std::string error;
  // What else the log should say: a manager that did not answer in time, a profile that could
  // not be applied at once, what was already there.
  std::vector<std::string> notes;
};

struct KeepSettings {
  // NetworkManager is asked on the system bus; all its answers together within the bound, else
  // it counts as not there.
  bool askNetworkManager = true;
  std::chrono::milliseconds networkManagerBound{5000};
  // systemd-networkd's per-link state and the folder its drop-ins go to.
  std::string networkdStateFolder = "/run/systemd/netif/links";
  std::string networkdConfigFolder = "/etc/systemd/network";
};

KeepResult KeepRoute(const StaticRoute& route, const KeepSettings& settings = {});

// Puts a kept route back into the kernel when the PC has no route to its network any more (a
// link taken down and up, or its last address removed, drops every route through it): through
// the link it was kept on, on-link when no network of the link holds the gateway now. Nothing
// is done when the link is gone or the PC has a route to that network. Empty when the route is
// there, else why not.
std::string PutBackRoute(const StaticRoute& route, int linkIndex);

}  // namespace platform::pcroutes
