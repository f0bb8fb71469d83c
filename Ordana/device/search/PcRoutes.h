#pragma once
// Static routes of the PC toward networks behind a device (a provider's own networks beside its
// VPN), kept by what manages the PC's adapter toward the device: the adapter's NetworkManager
// profile, a systemd-networkd drop-in, or, where nothing manages it, the kernel route alone,
// which lasts until the PC restarts. A route the PC already has to that network stays as it is.

#include "Ordana/engine/PcRouteResult.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct PcRoute {
  std::string network;  // dotted IPv4, the network of its prefix
  int prefixLength = 0;
  std::string gateway;  // dotted IPv4
  int metric = 0;
};

// Where the managers keep their settings, and how long NetworkManager may take to answer; the
// wizard's own are the system's, tests point them at their own.
struct PcRouteKeepers {
  bool askNetworkManager = true;
  std::chrono::milliseconds networkManagerBound{5000};
  std::string networkdStateFolder = "/run/systemd/netif/links";
  std::string networkdConfigFolder = "/etc/systemd/network";
};

// Adds the route where it lasts. NotAdded with why for a text that is no address, a network
// that is not the one of its prefix, a prefix outside 0 to 32, a gateway no adapter reaches,
// the kernel's refusal. A route added is remembered for PutBackKeptPcRoutes.
PcRouteResult AddPcRoute(const PcRoute& route, const PcRouteKeepers& keepers = {});

// The wizard's PC route service for the steps: adds the route as AddPcRoute does and appends
// what became of it to VpnPcRouteResults. Empty unless the route failed (a route of the user's
// that is kept is no failure), else why.
std::string AddPcRouteForSteps(const std::string& network, int prefixLength,
                               const std::string& gateway, int metric);

// Puts back into the kernel each route this program added whose network the PC no longer has a
// route to (a rollback of the device search's changes removes addresses and restarts adapters,
// and the kernel drops the routes through them with them). Returns a line for the log for each
// route that had to be put back or could not be.
std::vector<std::string> PutBackKeptPcRoutes();
