/*
 * Writes the R-720W's WAN settings in one console session. The type and values are checked before
 * login, and nothing is written when either is refused. The router's static routes are then
 * cleared, and the provider's gateway is learnt when routes over a dynamic WAN need one. The
 * rendered plan is sent, and finally the router is reloaded and given 50 s. Route bookkeeping
 * stays in the shared state: written routes are forgotten first, and the routes the router showed
 * move to ResultRoutesRemoved.
 */
#include "Ordana/steps/line720/T720_SA_INTERNET_SETUP.h"

#include <utility>

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "Ordana/steps/shared/WanPlan.h"

namespace {

constexpr int kSetupLineMs = 30000;
constexpr int kReloadWanMs = 40000;
constexpr int kBeforeReloadWanMs = 6000;
constexpr int kQueryMs = 20000;
constexpr int kGatewayTries = 10;
constexpr int kBetweenGatewayTriesMs = 10000;
constexpr int kBeforeRouteCountMs = 20000;
constexpr int kPlanLineMs = 25000;
constexpr int kBeforeReloadMs = 500;
constexpr int kReloadMs = 100000;
constexpr int kAfterReloadMs = 50000;
// WanType values above this are refused unless the WAN uses 802.1X.
constexpr int kL2tp = 3;

}  // namespace

StepResult T720_SA_INTERNET_SETUP::Work() {
  TSetup& state = *Services().setup;
  wan::ForgetWrittenRoutes(state);
  // The router's own routes the reset before the set-up erased.
  state.ResultRoutesRemoved = std::exchange(state.RouterRoutesShown, {});
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  if (!state.Wan8021x && (state.WanType > kL2tp)) return UnknownType(state.WanType, "router");
  // Refused values end the step before any login, so the router is left untouched.
  if (const std::optional<std::string> refused = wan::WanValuesRefused(state, lookup)) {
    Log("The WAN settings cannot be sent: " + *refused);
    return ValuesRefused("Nothing was written to the router");
  }

  KestrumConsole console = OpenConsole(line720::TwoStagePolicy(ExitCommand(), true));
  if (Stopped()) return LoggedStop("before the router's Internet connection was written");
  if (!console) return StepResult::Outcome("DeviceNotResponse");

  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  // Routes count as cleared only when the router answered clearall with a zero result.
  if (Send(console, "ip route sroute clearall", kSetupLineMs) == 0) wan::KeepRoutesCleared(state);
  // Routes are handled only when some are wanted and NoWanIp does not hold for the state.
  const bool routed = wan::RoutesWanted(state) && !wan::NoWanIp(state);
  if (routed) {
    if (state.WanIpSettings.Static) {
      // The routes go through the gateway of the static address written with them.
      state.RouteGate = wan::StaticRouteGate(state);
    } else {
      // A dynamic WAN is switched to DHCP and reloaded so the router can show the provider gateway
      // the routes go through.
      Send(console, "wan dns auto", kSetupLineMs);
      Send(console, "wan dhcp on", kSetupLineMs);
      Log("reload wan");
      Pause(kBeforeReloadWanMs);
      // The reload's own answer is not checked; LearnGateway's queries show whether it worked.
      console.Send("reload wan", kReloadWanMs);
      if (Stopped()) return LoggedStop("while the provider's gateway was learnt");
      // A failed learn is told apart: a stop is logged as a stop, and anything else as
      // GetGateError.
      if (!LearnGateway(console))
        return Stopped() ? LoggedStop("while the provider's gateway was learnt")
                         : LoggedOutcome("GetGateError", "The router shows no provider gateway");
    }
  }
  // Through the && short-circuit, the route count is read only when routes are handled. A router
  // already listing routes gets a plan without them.
  const bool addRoutes = routed && !HasManyRoutes(console);
  if (Stopped()) return LoggedStop("before the router's WAN plan was sent");
  const wan::WanPlan plan = wan::MakeWanPlan(state, addRoutes, texts);
  const std::optional<wan::RenderedPlan> lines =
      BuiltLines([&] { return line720::RenderPlan(plan, lookup); }, "The WAN settings");
  // An unrenderable plan ends the step before any of its lines is sent, though the routes may
  // already be cleared.
  if (!lines) return ValuesRefused("The WAN settings were not written");
  SettlePlan(plan, *lines);
  // A false result ends the step with DeviceNotResponse and no reload.
  if (!SendSkippingUnanswered(console, *lines, kPlanLineMs, 0))
    return LoggedOutcome("DeviceNotResponse", "The router stopped answering during the WAN set-up");

  // The reload's answer is not checked and the session is closed right after it. The Internet
  // write is recorded in the chain before the 50 s wait for the router to come back.
  Pause(kBeforeReloadMs);
  Log("reload");
  console.Send("reload", kReloadMs);
  console.Close();
  Chain().Written(ChainWrite::Internet);
  Pause(kAfterReloadMs);
  return StepResult::Outcome("Next");
}

// Names the added ValuesRefused outcome, falling back to DeviceNotResponse for a scenario with no
// page for it, and logs why.
StepResult T720_SA_INTERNET_SETUP::ValuesRefused(const std::string& why) {
  return LoggedOutcome(AddedOutcome("ValuesRefused", "DeviceNotResponse",
                                    "the scenario has no page for values the router refuses"),
                       why);
}

bool T720_SA_INTERNET_SETUP::LearnGateway(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  // Cleared first so a failed learn leaves no gateway from an earlier run.
  state.RouteGate.clear();
  std::string reply;
  Read(console, "wan dhcp ?", kQueryMs, &reply);
  // Without the DHCP marker the route table is not read at all.
  if (reply.find(line720::kDhcpNow) == std::string::npos) return false;
  // Each call reads the route table again into the same reply. ReadRouteGate gets up to ten reads,
  // 10 s apart.
  const auto table = [&] {
    Read(console, "ip route status", kQueryMs, &reply);
    return reply;
  };
  return ReadRouteGate({.table = table,
                        .reads = kGatewayTries,
                        .pauseMs = kBetweenGatewayTriesMs,
                        .sayWhyNone = false});
}

bool T720_SA_INTERNET_SETUP::HasManyRoutes(KestrumConsole& console) {
  // A pause cut short counts as no routes listed, so the plan keeps its routes, and Work checks
  // Stopped right after.
  if (!Pause(kBeforeRouteCountMs)) return false;
  std::string reply;
  Read(console, "ip route status", kQueryMs, &reply);
  return ListsRoutesAlready(reply);
}
