#include "Ordana/steps/wifi/UplinkRoutes.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"

namespace uplinkroutes {

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Whether the router lists the routes already; leaves the session.
bool Listed(const Router& router) {
  if (!router.reopen()) {
    router.log("No session to read the router's routes: they are written");
    return false;
  }
  const consolelines::SentLines sent = router.command("SROUTE", "STATUS");
  router.close();
  const bool listed = sent && wan::ListsRoutes(sent.lastReply, wan::kRouterLan, wan::kRouterWan);
  if (listed) router.log("The router lists the routes already: none are written");
  return listed;
}

bool Write(const Router& router, TSetup& state, const std::string& gate) {
  if (!router.reopen()) {
    router.log("No session to write the static routes: none is written");
    return true;
  }
  const consolelines::SentLines cleared = router.command("SROUTE", "CLEAR_ALL");
  if (!cleared) return false;
  // A model without the clear line sends nothing: the router keeps its routes.
  const std::optional<std::string> clear = router.lookup("SROUTE", "CLEAR_ALL");
  if (clear && !clear->empty() && cleared.skipped.empty()) wan::KeepRoutesCleared(state);
  wan::WanPlan routes;
  wan::AddRouteLines(routes, state, gate);
  for (const std::string& leftOut : routes.leftOut) router.log(leftOut);
  const std::vector<std::string> lines = wan::RenderWanPlan(routes, router.lookup).lines;
  if (!router.send(lines)) return false;
  // A model without the route line wrote none.
  if (!lines.empty()) state.ResultRoutes = wan::PlannedRoutes(routes);
  return true;
}

// Reloads the router into its connection and reads the gateway from its route list; none without
// a session or an answer.
std::optional<std::string> LearnGate(const Router& router) {
  router.reload();
  router.close();
  // A cut wait ends early; the set-up goes on.
  router.pause(kBeforeRouteLoginMs);
  if (!router.reopen()) {
    router.log("No session after the reload to read the router's routes");
    return std::nullopt;
  }
  for (int query = 1;; ++query) {
    const consolelines::SentLines sent = router.command("SROUTE", "STATUS");
    if (!sent) {
      router.log("The router did not answer the query of its routes");
      return std::nullopt;
    }
    const GateReading reading = ReadGate(sent.lastReply);
    router.log("Telnet3 Destination=" + reading.destination + ", Gate=" + reading.gateway);
    if (reading.up || query == kRouteQueries) return reading.gateway;
    if (!router.pause(kRouteQueryPauseMs)) {
      router.log("Stopped: the router's routes are not read again");
      return reading.gateway;
    }
  }
}

}  // namespace

GateReading ReadGate(const std::string& routeList) {
  const wan::RouteLine last = wan::LastRouteLine(routeList);
  return {last.destination, last.gateway,
          Contains(last.destination, "0.0.0.0") && !Contains(last.gateway, "0.0.0.0")};
}

bool LearnsGate(const TSetup& state) {
  return state.RoutesWanted && !state.Routes.empty() && !state.WanIpSettings.Static &&
         state.WanType >= 1 && state.WanType <= 3;
}

bool SetUp(const Router& router, TSetup& state) {
  if (!state.RoutesWanted || state.Routes.empty()) return true;
  // A fixed address's routes go through the gateway typed with it. An automatic address's go
  // only through the one learnt now: a gateway typed for a fixed address the user left, or
  // learnt on an earlier walk, is not this connection's.
  std::string gate;
  if (state.WanIpSettings.Static) {
    gate = state.WanIpSettings.Gate;
  } else if (!LearnsGate(state)) {
    router.log(
        "No gateway for the static routes (the address comes automatically): none is written");
    return true;
  } else {
    const std::optional<std::string> learnt = LearnGate(router);
    if (!learnt) {
      router.log("The provider's gateway is not learnt");
      return false;
    }
    gate = *learnt;
    if (wan::IsGatewayAddress(gate)) state.WanIpSettings.Gate = gate;
  }
  if (!wan::IsGatewayAddress(gate)) {
    router.log("No gateway for the static routes (\"" + gate + "\"): none is written");
    return true;
  }
  if (Listed(router) || Write(router, state, gate)) return true;
  router.log("The router did not answer while the static routes were written");
  return false;
}

}  // namespace uplinkroutes
