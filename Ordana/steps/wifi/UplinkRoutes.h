#pragma once
// The static routes of a router whose Internet comes over its Wi-Fi uplink. Over a dynamic PPPoE,
// PPTP or L2TP connection the router, reloaded into it, shows the provider's gateway in its route
// list once the connection is up; the routes go through that gateway (or the one typed) unless the
// router lists them already. The router is handed in (the set-up's session and sender, a test's
// table), so the route work runs over any console.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/console/LineSender.h"
#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace uplinkroutes {

// After the reload that precedes the reading of the route list, before the new login.
inline constexpr int kBeforeRouteLoginMs = 3000;
inline constexpr int kRouteQueries = 2;
// Between two readings of the route list, for the connection to come up.
inline constexpr int kRouteQueryPauseMs = 60000;

// What the last line of a route list says: its destination and gateway, and whether it is the
// default route through a gateway (the connection is up).
struct GateReading {
  std::string destination, gateway;
  bool up = false;
};
GateReading ReadGate(const std::string& routeList);

// Whether the gateway is read from the router: routes wanted over a dynamic PPPoE, PPTP or L2TP
// connection.
bool LearnsGate(const TSetup& state);

// How the route work reaches the router.
struct Router {
  // Sends the model's reload command (the router may hang up on it).
  std::function<void()> reload;
  // Logs in again where the session is gone; false without a session.
  std::function<bool()> reopen;
  // Leaves the router (the exit command).
  std::function<void()> close;
  // The model's command (section, key) sent; one the model lacks sends nothing.
  std::function<consolelines::SentLines(const std::string& section, const std::string& key)>
      command;
  // The lines sent in order; a line left unanswered ends them.
  std::function<consolelines::SentLines(const std::vector<std::string>& lines)> send;
  // The model's commands the route lines are rendered with.
  wan::CommandLookup lookup;
  // Waits; false when the wait was cut or the step is to stop.
  std::function<bool(int ms)> pause;
  std::function<void(const std::string&)> log;
};

// The routes wanted by the state (RoutesWanted, Routes), after the link is set up. Where the
// gateway is learnt (LearnsGate) the router reloads, and after kBeforeRouteLoginMs a new login
// reads the route list (SROUTE/STATUS) until it shows the default route through a gateway,
// kRouteQueries readings at most, kRouteQueryPauseMs apart (a cut wait ends them); the gateway of
// the last reading, whatever it is, stands, and one that is a gateway address becomes the
// state's (WanIpSettings.Gate). A fixed address's routes go through the gateway typed with it;
// an automatic address that learns none (plain IP) takes no route. No route goes without a gateway
// address (wan::IsGatewayAddress), nor where the router lists them already; else the router's
// routes are cleared (an answered clear noted, wan::KeepRoutesCleared) and the wanted ones added,
// each written going into ResultRoutes as "network/mask". False, the reason logged, when no session
// reads the route list or the router leaves the query, the clearing or a route unanswered; a
// session that cannot be had for the writing writes nothing, which is no failure.
bool SetUp(const Router& router, TSetup& state);

}  // namespace uplinkroutes
