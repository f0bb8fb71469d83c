#pragma once
// The route work of an Ethernet router's WAN set-up, before its script: the provider's gateway the
// tariff's routes go through, and whether the router lists the routes already. The router is
// handed in (the set-up's session and the base's readers, a test's table), so the route work runs
// over any console.

#include <functional>
#include <string>
#include <utility>

#include "Ordana/device/console/LineSender.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace ethernetroutes {

// The wait before a login of the set-up: its first one and the route count's.
inline constexpr int kBeforeLoginMs = 20000;

// How the route work reaches the router.
struct Router {
  using CommandKey = std::pair<std::string, std::string>;

  // Whether the session is connected now.
  std::function<bool()> connected;
  // Logs in again where the connection is gone (one that still answers goes on); false without
  // a session.
  std::function<bool()> reopen;
  // Leaves the router (the exit command).
  std::function<void()> close;
  // The model's command (section, key) sent whole, its reply logged; the last reply (empty when
  // unanswered, or when the model lacks the command, which is logged and sends nothing).
  std::function<std::string(const std::string& section, const std::string& key)> command;
  // The model's command text (section, key); none, logged, where the model lacks it.
  wan::CommandLookup lookup;
  // Whether the router's reply to the model's query holds the model's answer text.
  std::function<bool(const CommandKey& query, const CommandKey& answer)> shows;
  // Reads the provider's gateway as the asking says, with the step's pauses and log, into the
  // state's RouteGate; false when none was read.
  std::function<bool(wan::GateAsking ask)> readGate;
  // Whether a route list shows the routes already (then logged).
  std::function<bool(const std::string& routeList)> listed;
  // The step's log, waits (a cut wait ends early; the work goes on) and stop: cancel, exit or the
  // wizard's end.
  consolelines::SenderHooks step;
  // The router's WAN restarts to learn the gateway (true) and is back (false): a stop asked
  // meanwhile waits for it. None: nothing to tell.
  std::function<void(bool restarting)> restarting = {};
};

// How the route work ends. Script: the set-up sends its script; NoGate: the provider's gateway was
// not learnt (the gateway error); Stopped: a stop came before the script, which is not sent.
enum class End { Script, NoGate, Stopped };

// What the route work leaves the set-up.
struct Routes {
  End end = End::Script;
  // Whether the script adds the routes: they are wanted and the router does not list them.
  bool add = false;
  // Whether the route count was tried (its login with or without success): the set-up's later
  // logins take the longer time-out.
  bool counted = false;
};

// A static WAN's routes go through its own gateway (wan::StaticRouteGate, into RouteGate). Else,
// where routes are wanted (wan::RoutesWanted), the router is reached again, takes the DNS servers
// and its address automatically and reloads its WAN (DNS/AUTO, ETHERNET/DYNAMIC,
// RELOAD/RELOAD_WAN), and the gateway is read (RouteGate cleared first) once the WAN shows its
// dynamic address (STATIC_ROUTE_STATUS/WAN_DHCP answered by CH_INTERNET_ANSWER/WAN_DHCP) off the
// route list (SROUTE/STATUS); without a login the routes go without one. Where routes are wanted,
// after kBeforeLoginMs a login reads the route list once more and the session is left: routes
// it lists already are not added; without a login (or with the session gone) they are.
Routes Prepare(const Router& router, TSetup& state);

}  // namespace ethernetroutes
