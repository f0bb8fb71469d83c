/*
 * Opens the gateway with its liveness policy, leaving any busy session first, and reads two things
 * over that one console. It first reads the last policy slot, which sets DialRulesSet. It then
 * sends the model's mode listing twice and stores the router or bridge mode in the wizard state. A
 * missing model query, a silent gateway or a reply that ModeProblem rejects ends as
 * DeviceNotResponse, and a stop ends the step at each send.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_MODE_ROUTER_BRIDGE.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayMode.h"

namespace {

constexpr int kPolicyQueryMs = 5000;
constexpr int kBeforeGivingUpMs = 1000;

}  // namespace

StepResult TVOG_SA_CHECK_MODE_ROUTER_BRIDGE::Work() {
  if (Services().pages) HideProviderLogo(*Services().pages);
  TSetup& state = *Services().setup;
  // In service mode the step ends here with no outcome, once the logo is hidden, and the gateway
  // is never opened.
  if (state.ServiceMode) return StepResult::None();

  GatewayConsole gateway = GatewayLivenessConsoleOf(Device(), ExitCommand(), *Services().waits);
  // A session an earlier step left open holds the console: it is left first.
  gateway.policy.endBusyEvents = true;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's mode was read");
  if (!console) {
    // The step waits kBeforeGivingUpMs (1 s) before giving up, and a stop during that wait wins
    // over DeviceNotResponse.
    if (!Pause(kBeforeGivingUpMs)) return LoggedStop("before the gateway was given up");
    return LoggedOutcome("DeviceNotResponse", "The gateway does not answer");
  }

  const SentLines rules = SendLines(console, {gatewaymode::kLastPolicyQuery},
                                    {.read = true, .timeOutMs = kPolicyQueryMs});
  if (rules.end == SentLines::End::Stopped) return LoggedStop("before the gateway's mode was read");
  // DialRulesSet is written from this reply even when the mode read later fails.
  state.DialRulesSet = gatewaymode::DialRulesShown(rules.lastReply);

  // The first listing after a mode change may still show the old mode: the second one counts.
  const std::vector<std::string> listing = ModelLines("MGMTIP", "OPMODE", {}, IfMissing::Log);
  if (listing.empty())
    return LoggedOutcome("DeviceNotResponse", "The model has no mode query: the mode is unknown");
  // The first listing's replies are not logged and its result is used only to catch a stop.
  const SentLines first =
      SendLines(console, listing,
                {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs, .logReplies = false});
  if (first.end == SentLines::End::Stopped) return LoggedStop("before the gateway's mode was read");
  const SentLines second =
      SendLines(console, listing, {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (second.end == SentLines::End::Stopped) return LoggedStop("while the gateway's mode was read");
  // A failed second send and an empty last reply both end as DeviceNotResponse, and the mode
  // fields are left as they were.
  if (!second || second.lastReply.empty())
    return LoggedOutcome("DeviceNotResponse", "The gateway did not tell its mode");
  if (const auto problem = ModeProblem(second.lastReply))
    return LoggedOutcome("DeviceNotResponse", *problem);
  // BridgeMode is stored as 1 or 0, and GatewayBridgeShown takes the same value. GatewayLeftBridge
  // is reset to false on each successful read.
  state.BridgeMode = gatewaymode::BridgeModeShown(second.lastReply) ? 1 : 0;
  state.GatewayBridgeShown = state.BridgeMode;
  state.GatewayLeftBridge = false;
  return StepResult::Outcome(state.BridgeMode ? "Bridge" : "Router");
}
