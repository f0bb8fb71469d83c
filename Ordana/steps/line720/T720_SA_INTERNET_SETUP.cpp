#include "Ordana/steps/line720/T720_SA_INTERNET_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"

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
constexpr int kPppoe = 1;
constexpr int kL2tp = 3;

}  // namespace

bool T720_SA_INTERNET_SETUP::Query(KestrumConsole& console, const std::string& line, int timeOutMs,
                                   std::string& reply) {
  return Send(console, line, timeOutMs, &reply) == 0;
}

StepResult T720_SA_INTERNET_SETUP::Work() {
  TSetup& state = *Services().setup;
  const wan::WanTexts texts = ResultTexts();
  const wan::CommandLookup lookup = Lookup();
  if (!state.Wan8021x && (state.WanType > kL2tp)) return UnknownType(state.WanType, "router");
  if (const std::optional<std::string> refused = wan::WanValuesRefused(state, lookup)) {
    Log("The WAN settings cannot be sent: " + *refused);
    return ValuesRefused("Nothing was written to the router");
  }

  KestrumConsole console = OpenConsole(line720::TwoStagePolicy(ExitCommand(), true));
  if (Stopped()) return LoggedStop("before the router's Internet connection was written");
  if (!console) return StepResult::Outcome("DeviceNotResponse");

  WritingUntilDone(DeviceWrite::Kind::Setup);
  std::string reply;
  Query(console, "ip route sroute clearall", kSetupLineMs, reply);
  const bool routesWanted =
      state.WanType >= kPppoe && state.WanType <= kL2tp && !state.Routes.empty();
  // A PPPoE link without an address of its own takes no routes.
  const bool routed = routesWanted && (state.WanType != kPppoe || !state.WanPppoe.NoWanIp);
  if (routed) {
    if (state.WanIpSettings.Static) {
      // The routes go through the gateway of the static address written with them.
      state.RouteGate = state.ManualMode ? state.WanIpSettings.Gate : state.FixedWanGate;
    } else {
      Query(console, "wan dns auto", kSetupLineMs, reply);
      Query(console, "wan dhcp on", kSetupLineMs, reply);
      Log("reload wan");
      Pause(kBeforeReloadWanMs);
      console.Send("reload wan", kReloadWanMs);
      if (Stopped()) return LoggedStop("while the provider's gateway was learnt");
      if (!LearnGateway(console))
        return LoggedOutcome("GetGateError", "The router shows no provider gateway");
    }
  }
  const bool addRoutes = routed && !HasManyRoutes(console);
  const wan::WanPlan plan = wan::MakeWanPlan(state, addRoutes, texts);
  const std::optional<wan::RenderedPlan> lines =
      BuiltLines([&] { return line720::RenderPlan(plan, lookup); }, "The WAN settings");
  if (!lines) return ValuesRefused("The WAN settings were not written");
  SettlePlan(plan, *lines);
  SendLines(console, lines->lines, {.timeOutMs = kPlanLineMs, .onCancel = OnCancel::Finish});

  Pause(kBeforeReloadMs);
  Log("reload");
  console.Send("reload", kReloadMs);
  console.Close();
  Pause(kAfterReloadMs);
  return StepResult::Outcome("Next");
}

StepResult T720_SA_INTERNET_SETUP::ValuesRefused(const std::string& why) {
  return LoggedOutcome(AddedOutcome("ValuesRefused", "DeviceNotResponse",
                                    "the scenario has no page for values the router refuses"),
                       why);
}

bool T720_SA_INTERNET_SETUP::LearnGateway(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.RouteGate.clear();
  std::string reply;
  Query(console, "wan dhcp ?", kQueryMs, reply);
  if (reply.find(line720::kDhcpNow) == std::string::npos) return false;
  for (int tries = 1; tries <= kGatewayTries; ++tries) {
    Query(console, "ip route status", kQueryMs, reply);
    const std::optional<std::string> shown = wan::ParseDefaultGate(reply);
    // Three dots make no address ("10.64.0.300"): only an address is a gateway.
    if (const std::optional<std::string> gate =
            shown ? wan::GatewayAddress(*shown) : std::nullopt) {
      state.RouteGate = *gate;
      Log("The provider's gateway: " + *gate);
      return true;
    }
    if (shown) Log(wan::GatewayRefused(*shown).value_or("The router shows no provider gateway"));
    if (tries < kGatewayTries && !Pause(kBetweenGatewayTriesMs)) return false;
  }
  return false;
}

bool T720_SA_INTERNET_SETUP::HasManyRoutes(KestrumConsole& console) {
  Pause(kBeforeRouteCountMs);
  std::string reply;
  Query(console, "ip route status", kQueryMs, reply);
  const bool listed = wan::ListsRoutes(reply, wan::kRouterLan, wan::kRouterWan);
  if (listed) Log("The router lists the routes already: none are added");
  return listed;
}
