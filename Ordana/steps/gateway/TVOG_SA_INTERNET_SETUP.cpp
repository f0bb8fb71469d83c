/*
 * Writes the gateway's Internet connection. The WAN type is checked and the whole script rendered
 * before the gateway is opened. The WAN cable is then checked, and the gateway's own static routes
 * may first be shown on a page. After that the route slots are cleared, a route gateway is chosen,
 * and the WAN, route and ALG lines are sent. WanConsole bundles the session's send, command lookup
 * and logging for the gatewaywan helpers. Failures log their reason, wait 3 s and return
 * DeviceNotResponse, CheckWAN or GetGateError.
 */
#include "Ordana/steps/gateway/TVOG_SA_INTERNET_SETUP.h"

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"
#include "Ordana/steps/gateway/GatewayWanConsole.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"

namespace {

constexpr int kFailureWaitMs = 3000;
constexpr int kCloseWaitMs = 2000;

}  // namespace

// The 3 s pause runs even after a stop, because its result is ignored before the outcome is
// returned.
StepResult TVOG_SA_INTERNET_SETUP::Failed(const std::string& outcome, const std::string& why) {
  Log(why);
  Pause(kFailureWaitMs);
  return StepResult::Outcome(outcome);
}

StepResult TVOG_SA_INTERNET_SETUP::Work() {
  TSetup& state = *Services().setup;
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  // The type and every value are tried before the gateway is touched: its routes and WAN stay
  // as they are when the connection cannot be written.
  if (!gatewaywan::KnownWanType(state.WanType)) return UnknownType(state.WanType, "gateway");
  // A first build with no route options only proves that every line renders; its lines are
  // discarded.
  if (!BuiltLines(
          [&] {
            return gatewaywan::RenderScript(gatewaywan::BuildGatewayScript(state, {}, texts).lines,
                                            lookup);
          },
          "The WAN settings"))
    return RefusedBeforeWrite("DeviceNotResponse", "Nothing was written to the gateway");

  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  // This open logs its connection, unlike the default gateway policy.
  gateway.policy.logConnection = true;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's Internet connection was written");
  if (!console)
    return Failed("DeviceNotResponse", "The gateway does not answer: nothing was written to it");
  // The cable is checked before anything is written, so a missing link leaves the gateway
  // unchanged.
  if (!ReadCable(console, gatewayinternet::CableQuery()).linked)
    return Failed("CheckWAN", "The gateway's WAN cable shows no link: nothing is changed");

  const gatewaywan::WanConsole wan{
      .send = [&](const std::vector<Line>& lines,
                  const SendPolicy& policy) { return SendLines(console, lines, policy); },
      .command = Lookup(),
      .missing = [this](const std::vector<std::string>& commands) { NoModelCommands(commands); },
      .log = [this](const std::string& text) { Log(text); }};
  // The gateway's own static routes are named on a page before its route slots are cleared.
  const wan::ListedRoutes own = HasTransition(kRouterRoutes)
                                    ? wan::PrefixRoutesListed(gatewaywan::RouteList(wan))
                                    : wan::ListedRoutes();
  // Comparing with RouterRoutesShown shows the page once per route set. When the step runs again
  // with the same routes, it goes on to clear them.
  if (!own.routes.empty() && own.routes != state.RouterRoutesShown) {
    state.RouterRoutesShown = own.routes;
    Log("The gateway holds static routes of its own: they are named before its route slots "
        "are cleared");
    return StepResult::Outcome(kRouterRoutes);
  }

  // The write is marked before the first change, so the routes and WAN that follow count as part
  // of the Internet set-up.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  wan::ForgetWrittenRoutes(state);
  const gatewaywan::Cleared cleared = gatewaywan::ClearRouteSlots(wan);
  if (cleared == gatewaywan::Cleared::Unanswered)
    return Failed("DeviceNotResponse",
                  "The gateway stopped answering while its routes were cleared");
  // The slots and the gateway's own routes are recorded as removed only after a full clear; a
  // partial clear records neither.
  if (cleared == gatewaywan::Cleared::All) {
    wan::KeepRoutesCleared(state);
    wan::KeepRoutesRemoved(state, own);
  }
  // The shown routes are cleared, so routes found on a later run bring the page up again.
  state.RouterRoutesShown.clear();
  // Routes are wanted only for PPPoE or PPTP, when the user gave routes and the gateway does not
  // list them already.
  const bool routesWanted =
      (state.WanType == gatewaywan::kPppoe || state.WanType == gatewaywan::kPptp) &&
      !state.Routes.empty() && !gatewaywan::RoutesListed(wan);
  // A PPPoE link without an address of its own takes no routes.
  const bool noWanIp = state.WanType == gatewaywan::kPppoe && state.WanPppoe.NoWanIp;
  if (routesWanted && !noWanIp) {
    // A static WAN derives the route gateway from the wizard state. A dynamic WAN reads it from
    // the gateway's route list, and without one the step fails with GetGateError.
    if (state.WanIpSettings.Static) {
      // The routes go through the gateway of the static address written with them.
      state.RouteGate = wan::StaticRouteGate(state);
    } else if (const std::optional<std::string> gate = gatewaywan::ProviderGate(wan)) {
      state.RouteGate = *gate;
    } else {
      return Failed(ModeOutcome("GetGateError"),
                    "The gateway's route list shows no provider gateway");
    }
  }
  // RoutesListed is asked again after the gateway lookup, so routes that appeared meanwhile are
  // not written twice.
  const bool writeRoutes = routesWanted && !noWanIp && !gatewaywan::RoutesListed(wan);

  const gatewaywan::GatewayScript script =
      gatewaywan::BuildGatewayScript(state, {writeRoutes, state.RouteGate}, texts);
  // The plan is applied to the wizard state before rendering, and every setting it left out is
  // logged.
  wan::ApplyWanPlan(state, script.plan);
  for (const std::string& leftOut : script.plan.leftOut) Log(leftOut);
  std::vector<gatewaywan::ScriptLine> lines = script.lines;
  // The ALG lines go after the WAN script, so they are rendered and sent with it.
  for (gatewaywan::ScriptLine& line : gatewaywan::AlgLines()) lines.push_back(std::move(line));
  const std::optional<wan::RenderedPlan> rendered =
      BuiltLines([&] { return gatewaywan::RenderScript(lines, lookup); }, "The WAN settings");
  if (!rendered) return Failed("DeviceNotResponse", "Nothing more was written to the gateway");
  NoModelCommands(rendered->missing);
  if (!gatewaywan::SendScript(wan, rendered->lines))
    return Failed("DeviceNotResponse", "The gateway stopped answering during the WAN set-up");
  // Routes are recorded as written only after the whole script was sent without the gateway
  // stopping to answer.
  wan::KeepWrittenRoutes(state, *rendered, {});
  gatewaywan::SendAccess(wan);
  Chain().Written(ChainWrite::Internet);
  // The session closes between two waits of kCloseWaitMs, and the step returns Next even if a stop
  // comes during them.
  Pause(kCloseWaitMs);
  console.Close();
  Pause(kCloseWaitMs);
  return StepResult::Outcome("Next");
}
