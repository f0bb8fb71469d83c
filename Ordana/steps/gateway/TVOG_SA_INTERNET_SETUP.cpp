#include "Ordana/steps/gateway/TVOG_SA_INTERNET_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"

namespace {

constexpr int kFailureWaitMs = 3000;
constexpr int kClearLineMs = 5000;
constexpr int kWanLineMs = 15000;
constexpr int kWanSaveMs = 30000;
constexpr int kScriptLineMs = 30000;
constexpr int kAccessLineMs = 10000;
constexpr int kCloseWaitMs = 2000;

}  // namespace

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
  if (!BuiltLines(
          [&] {
            return gatewaywan::RenderScript(gatewaywan::BuildGatewayScript(state, {}, texts).lines,
                                            lookup);
          },
          "The WAN settings")) {
    Log("Nothing was written to the gateway");
    return StepResult::Outcome("DeviceNotResponse");
  }

  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.logConnection = true;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's Internet connection was written");
  if (!console)
    return Failed("DeviceNotResponse", "The gateway does not answer: nothing was written to it");
  if (!CheckWanLink(console))
    return Failed("CheckWAN", "The gateway's WAN cable shows no link: nothing is changed");

  WritingUntilDone(DeviceWrite::Kind::Setup);
  if (!ClearRoutes(console))
    return Failed("DeviceNotResponse",
                  "The gateway stopped answering while its routes were cleared");
  RoutesWanted = (state.WanType == gatewaywan::kPppoe || state.WanType == gatewaywan::kPptp) &&
                 !state.Routes.empty() && !CountDeviceRoutes(console);
  // A PPPoE link without an address of its own takes no routes.
  const bool noWanIp = state.WanType == gatewaywan::kPppoe && state.WanPppoe.NoWanIp;
  if (RoutesWanted && !noWanIp) {
    if (state.WanIpSettings.Static) {
      // The routes go through the gateway of the static address written with them.
      state.RouteGate = state.ManualMode ? state.WanIpSettings.Gate : state.FixedWanGate;
    } else if (!GetRouteGate(console)) {
      return Failed(ModeOutcome("GetGateError"),
                    "The gateway's route list shows no provider gateway");
    }
  }
  const bool writeRoutes = RoutesWanted && !noWanIp && !CountDeviceRoutes(console);

  const gatewaywan::GatewayScript script =
      gatewaywan::BuildGatewayScript(state, {writeRoutes, state.RouteGate}, texts);
  wan::ApplyWanPlan(state, script.plan);
  for (const std::string& leftOut : script.plan.leftOut) Log(leftOut);
  std::vector<gatewaywan::ScriptLine> lines = script.lines;
  for (gatewaywan::ScriptLine& line : gatewaywan::AlgLines()) lines.push_back(std::move(line));
  const std::optional<wan::RenderedPlan> rendered =
      BuiltLines([&] { return gatewaywan::RenderScript(lines, lookup); }, "The WAN settings");
  if (!rendered) return Failed("DeviceNotResponse", "Nothing more was written to the gateway");
  NoModelCommands(rendered->missing);
  if (!SendScript(console, rendered->lines))
    return Failed("DeviceNotResponse", "The gateway stopped answering during the WAN set-up");
  SetAccess(console);
  Pause(kCloseWaitMs);
  console.Close();
  Pause(kCloseWaitMs);
  return StepResult::Outcome("Next");
}

bool TVOG_SA_INTERNET_SETUP::CheckWanLink(KestrumConsole& console) {
  return gatewayinternet::LinkUp(
      ReadCable(console, {.timeOutMs = gatewayconsole::kLineTimeOutMs}).reply);
}

bool TVOG_SA_INTERNET_SETUP::ClearRoutes(KestrumConsole& console) {
  std::vector<gatewaywan::ScriptLine> lines;
  for (int slot = 1; slot <= gatewaywan::kRouteSlots; ++slot)
    for (gatewaywan::ScriptLine& line : gatewaywan::ClearSlotLines(slot))
      lines.push_back(std::move(line));
  const wan::RenderedPlan clear = gatewaywan::RenderScript(lines, Lookup());
  if (!clear.missing.empty())
    Log("The model has no command " + clear.missing.front() + ": the route slots are not cleared");
  // A silent gateway ends the list after a few lines.
  const SentLines sent =
      SendLines(console, clear.lines,
                {.timeOutMs = kClearLineMs, .onCancel = OnCancel::Finish, .countIgnored = true});
  return sent.end != SentLines::End::Unanswered;
}

bool TVOG_SA_INTERNET_SETUP::CountDeviceRoutes(KestrumConsole& console) {
  const SentLines routes = SendModelCommand(console, "STROUTE", "GATE", {},
                                            {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  const bool listed =
      wan::ListsRoutes(routes.lastReply, gatewaywan::kLanName, gatewaywan::kWanName);
  if (listed) Log("The gateway lists the routes already: none are added");
  return listed;
}

bool TVOG_SA_INTERNET_SETUP::GetRouteGate(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  std::vector<Line> lines;
  const auto add = [&](const char* section, const char* key, int timeOutMs) {
    for (std::string& text : ModelLines(section, key, {}, IfMissing::Log))
      lines.push_back({std::move(text), LineFailure::Ignore, timeOutMs});
  };
  add("WAN", "LOAD", kWanLineMs);
  add("WAN", "DYNAMIC", kWanLineMs);
  add("WAN", "SAVE", kWanSaveMs);
  const std::size_t beforeList = lines.size();
  add("STROUTE", "GATE", kWanLineMs);
  if (lines.size() == beforeList) return false;
  std::string routeList;
  const SentLines sent =
      SendLines(console, lines,
                {.onCancel = OnCancel::Finish,
                 .countIgnored = true,
                 .onReply = [&](const std::string& line, const std::string& reply) {
                   if (line == lines.back().text) routeList = reply;
                 }});
  if (sent.end == SentLines::End::Unanswered) return false;
  const std::optional<std::string> gate = gatewaywan::ParseRouteGate(routeList);
  if (!gate) return false;
  state.RouteGate = *gate;
  Log("The provider's gateway: " + *gate);
  return true;
}

bool TVOG_SA_INTERNET_SETUP::SendScript(KestrumConsole& console,
                                        const std::vector<std::string>& lines) {
  std::vector<Line> script;
  for (const std::string& text : lines) script.push_back({text, LineFailure::ResendThenReconnect});
  const SentLines sent = SendLines(console, script,
                                   {.timeOutMs = kScriptLineMs,
                                    .onCancel = OnCancel::Finish,
                                    .reconnectDelayMs = kFailureWaitMs});
  return sent.end == SentLines::End::Complete;
}

void TVOG_SA_INTERNET_SETUP::SetAccess(KestrumConsole& console) {
  const wan::RenderedPlan access = gatewaywan::RenderScript(gatewaywan::AccessLines(), Lookup());
  NoModelCommands(access.missing);
  SendLines(console, access.lines,
            {.timeOutMs = kAccessLineMs, .onCancel = OnCancel::Finish, .countIgnored = true});
}
