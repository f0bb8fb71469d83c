#include "Ordana/steps/gateway/TVOG_SA_Internet_Init.h"

#include <exception>
#include <string>

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayMode.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"

namespace {

constexpr int kSetRouterMs = 20000;
// The gateway restarts as a router.
constexpr int kRestartMs = 50000;
// A restart takes longer on some gateways than on others: a gateway that still refuses after the
// wait is tried again a few times before it counts as gone.
constexpr int kRestartRetries = 6;
constexpr int kRestartRetryDelayMs = 10000;

}  // namespace

StepResult TVOG_SA_Internet_Init::Work() {
  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.logConnection = true;
  // The first connect and one more, as the second connect after a failed first one.
  gateway.policy.retries = 1;
  {
    KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
    if (Stopped()) return LoggedStop("before the gateway's mode was read");
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    if (!gatewaymode::BridgeModeShown(AskMode(console).lastReply)) return ReadClone(console);
    if (!LeaveBridge(console)) return LoggedStop("while the gateway restarted as a router");
  }
  // The gateway answers at its factory address now.
  const GatewayConsole router = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.retries = kRestartRetries;
  gateway.policy.retryDelayMs = kRestartRetryDelayMs;
  KestrumConsole console = OpenConsole(router.device, gateway.policy);
  if (Stopped()) return LoggedStop("while the gateway restarted as a router");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  return ReadClone(console);
}

bool TVOG_SA_Internet_Init::LeaveBridge(KestrumConsole& console) {
  Log("The gateway works as a bridge: it is switched to router mode");
  // The switch, the restart and the gateway's first answer as a router are one change: a stop
  // asked meanwhile waits for its end and then says what the gateway now is.
  WritingUntilDone(DeviceWrite::Kind::Restart);
  Chain().ModeSwitched(true, ChainWrite::Internet);
  // The gateway restarts on the command: its answer is not waited for beyond the line's time.
  SendModelCommand(console, "MGMTIP", "SETROUTE", {}, {.timeOutMs = kSetRouterMs});
  TSetup& state = *Services().setup;
  state.GatewayBridgeShown = 0;
  state.GatewayLeftBridge = true;
  // The restarting gateway has ended the session: the connection is dropped before the wait,
  // with no exit line, so nothing of it is held while the gateway comes back.
  console.CloseWith("");
  DeviceMovedTo(Services().addresses.factory);
  ForgetBridge();
  return Pause(kRestartMs);
}

StepResult TVOG_SA_Internet_Init::ReadClone(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.CheckMac.clear();
  const SentLines clone =
      SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_DISP", {},
                       {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (const std::optional<std::string> mac = gatewaywan::ReadSpoofMac(clone.lastReply))
    state.CheckMac = *mac;
  return StepResult::Outcome("Next");
}
