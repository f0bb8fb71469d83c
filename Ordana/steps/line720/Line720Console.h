#pragma once
// What the 720 line's steps share apart from their sessions: the two-stage log-in and the
// Internet check's rounds of log-ins, the console's literal commands, the readers of its replies
// and the Internet check's questions to the router (its pings, its WAN address).

#include <functional>
#include <optional>
#include <string>

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace line720 {

// Where a reader logs the device's replies.
using Log = std::function<void(const std::string& text)>;

// The two-stage log-in: two connects; when they fail, a pause, the session closed, and three
// more. logoutFirst: the web interface is logged out before (a web session refuses the console).
ConnectPolicy TwoStagePolicy(const std::string& exitCommand, bool logoutFirst = false);

// The WAN cable's link as "wan link status" shows it (20 s), its reply logged: up unless the reply
// holds "Link Fail"; nullopt when the router leaves the line unanswered.
std::optional<bool> ReadLink(KestrumConsole& console, const Log& log);

// The Internet check's log-in to a router that may still be restarting from its set-up: a round
// by policy; failing that, one with the web interface logged out (a web session open on the
// router refuses the console); failing that and unless stopped, beforeLast (a pause and the PC's
// lease renewed: after a restart it may be stale) and a last round without the policy's wait
// before it. open makes a console of a policy, the one before is closed first; the last console.
template <class Console, class Open>
std::optional<Console> LogInAfterRestart(ConnectPolicy policy, const Open& open,
                                         const std::function<bool()>& stopped,
                                         const std::function<void()>& beforeLast) {
  std::optional<Console> console(open(policy));
  if (!*console) {
    console.reset();
    policy.webLogout = true;
    console.emplace(open(policy));
  }
  if (!*console && !stopped()) {
    console.reset();
    beforeLast();
    policy.waitBeforeMs = 0;
    console.emplace(open(policy));
  }
  return console;
}

// The Wi-Fi steps' log-in: two connects, no further rounds of the scope's own, the pause
// before a later round (LogInAgain) 3 s.
ConnectPolicy WlanPolicy(const std::string& exitCommand);

// Logs in again by policy: the console before is closed ("Disconnected" in the log), then after
// the policy's retryDelayMs (a cancel or a stop ends it unconnected) the web interface is logged
// out, as a web session open on the router refuses the console, and one round of the policy's
// attempts is tried.
template <class Console, class Open>
void LogInAgain(std::optional<Console>& console, ConnectPolicy policy, const Open& open) {
  console.reset();
  policy.retries = 0;
  policy.waitBeforeMs = policy.retryDelayMs;
  policy.waitBeforeStops = true;
  policy.webLogout = true;
  console.emplace(open(policy));
}

// A round by policy (without its retries); failing that, LogInAgain. open makes a console of a
// policy; the last console.
template <class Console, class Open>
std::optional<Console> LogInWithWebLogout(ConnectPolicy policy, const Open& open) {
  policy.retries = 0;
  std::optional<Console> console(open(policy));
  if (!*console) LogInAgain(console, policy, open);
  return console;
}

// The WAN protocol's state, answered "Status: 0" to "Status: 5" (internetcheck's STATUS_0 ..
// STATUS_5).
inline constexpr const char* kStatusCommand = "wan protocol status";
internetcheck::StateMarkers StatusMarkers();

// The label of the clone MAC in the reply to the WAN_CLONE command followed by " ?".
inline constexpr const char* kCloneLabel = "Now: Clone MAC Address";
inline constexpr const char* kDhcpNow = "Now: DHCP";

// The clone MAC the reply to the WAN_CLONE command followed by " ?" shows after kCloneLabel
// (clonemac::CloneMacValue), as six lower-case pairs joined by ":"; twelve zeros (no clone) read
// "00:00:00:00:00:00". nullopt when the reply shows no MAC there.
std::optional<std::string> ShownCloneMac(const std::string& reply);

// The route line the 720 console takes for each static route, over the plan's route values.
inline constexpr const char* kRouteAddLine =
    "ip route sroute add <SROUTE_IP> <SROUTE_MASK> <SROUTE_GATE>";

// The plan's console lines in the 720 dialect: the model's commands, with each route on the
// line's own route command (kRouteAddLine). Throws CommandValueError as wan::RenderWanPlan.
wan::RenderedPlan RenderPlan(const wan::WanPlan& plan, const wan::CommandLookup& lookup);

// The router's pings of two public hosts by address ("ip ping <host>", 5 s each), a host at a
// time, each reply logged: whether one answered (internetcheck::PingPacketsBack); none is pinged
// after it.
bool PublicHostsAnswer(ConsoleChannel& console, const Log& log);

// What the 720 line's Internet check names where its verdict differs: no pairs, "STATUS_4" and
// "PING_ERROR"; a PC that reaches the Internet by address while the router's own pings fail names
// PING_ERROR_PC, while they answer PING_ERROR_IP_DEVICE; InternetConnectionNotSuccess without a
// WAN address.
internetcheck::VerdictNames VerdictNames();

// The WAN address in the reply to "wan ?": the text ten characters after "Now: DHCP" up to the
// line's end, blanks around it dropped. nullopt without the marker, for 0.0.0.0 and for a text
// that is no IPv4 address.
std::optional<std::string> DhcpWanAddress(const std::string& reply);

// The router's WAN address as its DHCP client shows it (DhcpWanAddress): "wan ?" (20 s), each
// reply logged, asked once more after pause (15 s) while the router is still getting its address
// ("Now: Getting WAN IP"), unless the pause is cut short.
std::optional<std::string> AskWanAddress(ConsoleChannel& console, const Log& log,
                                         const std::function<bool(int ms)>& pause);

}  // namespace line720
