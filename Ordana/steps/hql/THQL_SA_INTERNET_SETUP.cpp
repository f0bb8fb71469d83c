/*
 * Work sends the router's WAN script in stages over one console session. It first renders the
 * script with no routes to prove every value fits a line, then checks the WAN cable's link and
 * lists the router's own static routes. Next it learns the provider's gateway and whether routes
 * are already listed, renders the final script with those routes and sends it. ListOwnRoutes,
 * GetRouteGate and CountDeviceRoutes all use the console Work opened. GetRouteGate leaves the
 * gateway in TSetup::RouteGate, which the final render reads.
 */
#include "Ordana/steps/hql/THQL_SA_INTERNET_SETUP.h"

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"

namespace {

// Milliseconds: the reply to one WAN line, the WAN save and the settle after it, the wait before
// the route count, each script line, and the gap between script lines.
constexpr int kWanLineMs = 15000;
constexpr int kWanSaveMs = 30000;
constexpr int kWanSettleMs = 5000;
constexpr int kRouteCountWaitMs = 20000;
constexpr int kScriptLineMs = 30000;
constexpr int kLineGapMs = 100;

}  // namespace

StepResult THQL_SA_INTERNET_SETUP::Work() {
  TSetup& state = *Services().setup;
  wan::ForgetWrittenRoutes(state);
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  if (!hqlwan::KnownWanType(state.WanType)) return UnknownType(state.WanType, "router");
  // The same render serves the dry run with no routes and the final run; a result that tests false
  // means some value could not go onto a console line.
  const auto render = [&](const hqlwan::ScriptRoutes& routes) {
    return RenderedScript([&] { return hqlwan::BuildScript(state, routes, texts, lookup); },
                          lookup);
  };
  // Every value is tried before the router is touched: its WAN stays as it is when the
  // connection cannot be written.
  if (!render({}))
    return RefusedBeforeWrite("DeviceNotResponse", "Nothing was written to the router");

  KestrumConsole console = OpenConsole(UsualPolicy());
  const auto linked = [](const std::string& reply) { return internetcheck::LinkUp(reply); };
  // A result here ends the step before anything is written; none lets the set-up go on.
  if (const std::optional<StepResult> ended = CableLinkedBeforeWrite(console, linked))
    return *ended;

  // The router's own static routes are named on a page before the script clears its route slots.
  const wan::ListedRoutes own = ListOwnRoutes(console);
  // The page is named only for a non-empty list that differs from the one already shown, and only
  // where the scenario has the transition. A run after that page with the same list goes on to
  // write; a list that changed meanwhile is named again.
  if (!own.routes.empty() && own.routes != state.RouterRoutesShown &&
      HasTransition(kRouterRoutes)) {
    state.RouterRoutesShown = own.routes;
    return LoggedOutcome(kRouterRoutes,
                         "The router holds static routes of its own: they are named before its "
                         "route slots are cleared");
  }

  // From here on the step counts as writing to the router.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  const bool noWanIp = wan::NoWanIp(state);
  // Without a WAN address no gateway is needed and GetRouteGate is not called; otherwise its false
  // means the router showed none.
  const bool gate = noWanIp || GetRouteGate(console);
  // Routes are written only with a gateway, a WAN address and routes wanted. The short-circuit
  // also skips CountDeviceRoutes and its 20-second wait in manual mode.
  const bool writeRoutes = gate && !noWanIp && wan::RoutesWanted(state) &&
                           (state.ManualMode || !CountDeviceRoutes(console));
  // A stop in the waits for the gateway or the route count ends the set-up before its script.
  if (Stopped()) return LoggedStop("before the router's WAN script was sent");
  if (!gate)
    return LoggedOutcome(ModeOutcome("GetGateError"), "The router shows no provider gateway");

  const auto built = render({writeRoutes, state.RouteGate});
  if (!built) return LoggedOutcome("DeviceNotResponse", "Nothing more was written to the router");
  const auto& [rendered, plan] = *built;
  SettlePlan(plan, rendered);
  KeepResultMac(console);
  if (!SendSkippingUnanswered(console, rendered, kScriptLineMs, kLineGapMs))
    return LoggedOutcome("DeviceNotResponse", "The router stopped answering during the WAN set-up");
  // The own routes are kept as removed for the result page, and the shown list is forgotten so a
  // later set-up names them again.
  wan::KeepRoutesRemoved(state, own);
  state.RouterRoutesShown.clear();
  Chain().Written(ChainWrite::Internet);
  return StepResult::Outcome("Next");
}

// An empty list here also skips the RouterRoutes page in Work.
wan::ListedRoutes THQL_SA_INTERNET_SETUP::ListOwnRoutes(KestrumConsole& console) {
  if (!ModelCommand("SROUTE", "STATUS")) return {};
  return wan::StaticRoutesListed(
      SendModelCommand(console, "SROUTE", "STATUS", {}, {.read = true, .timeOutMs = kWanLineMs})
          .lastReply);
}

bool THQL_SA_INTERNET_SETUP::GetRouteGate(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  // No routes wanted: no gateway is needed, and RouteGate is left as it is.
  if (!wan::RoutesWanted(state)) return true;
  if (state.WanIpSettings.Static) {
    // The routes go through the gateway of the static address written with them.
    state.RouteGate = wan::StaticRouteGate(state);
    return true;
  }
  std::vector<Line> lines;
  const auto add = [&](const char* section, const char* key, int timeOutMs, int pauseAfterMs) {
    // Model lines the model lacks are logged and left out; each line's failure is ignored.
    for (std::string& line : ModelLines(section, key, {}, IfMissing::Log))
      lines.push_back({std::move(line), LineFailure::Ignore, timeOutMs, pauseAfterMs});
  };
  add("WAN", "INDEX", kWanLineMs, 0);
  add("WAN", "DYNAMIC", kWanLineMs, 0);
  // The save gets the longer timeout and a 5-second settle before the status is read.
  add("WAN", "SAVE", kWanSaveMs, kWanSettleMs);
  SendLines(console, lines, {.onCancel = OnCancel::Finish, .countIgnored = true});
  const SentLines status = SendModelCommand(console, "CH_INTERNET", "CH_WAN_STATUS", {},
                                            {.read = true, .timeOutMs = kWanLineMs});
  const std::optional<std::string> gate = hqlwan::ReadRouteGate(status.lastReply);
  // With no gateway in the reply, RouteGate keeps its earlier value and Work ends with
  // GetGateError.
  if (!gate) return false;
  state.RouteGate = *gate;
  Log("The provider's gateway: " + *gate);
  return true;
}

bool THQL_SA_INTERNET_SETUP::CountDeviceRoutes(KestrumConsole& console) {
  // The routes of a fresh WAN take a while to show.
  Pause(kRouteCountWaitMs);
  const SentLines routes =
      SendModelCommand(console, "SROUTE", "STATUS", {}, {.read = true, .timeOutMs = kWanLineMs});
  // The script that follows clears every route slot.
  LogRoutesDropped(routes.lastReply);
  // True when the reply already lists the routes, which makes Work leave them out of the script in
  // automatic mode.
  return ListsRoutesAlready(routes.lastReply);
}
