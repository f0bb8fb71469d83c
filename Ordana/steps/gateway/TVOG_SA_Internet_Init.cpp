#include "Ordana/steps/gateway/TVOG_SA_Internet_Init.h"

#include <exception>
#include <string>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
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
  ConnectPolicy first = gateway.policy;
  first.retries = 1;
  {
    KestrumConsole console = OpenConsole(gateway.device, first);
    if (Stopped()) return LoggedStop("before the gateway's mode was read");
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    if (!IsBridge(console)) {
      ReadClone(console);
      return StepResult::Outcome("Next");
    }
    if (!LeaveBridge(console)) return LoggedStop("while the gateway restarted as a router");
  }
  // The gateway answers at its factory address now.
  const GatewayConsole router = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  ConnectPolicy restarted = gateway.policy;
  restarted.retries = kRestartRetries;
  restarted.retryDelayMs = kRestartRetryDelayMs;
  KestrumConsole console = OpenConsole(router.device, restarted);
  if (Stopped()) return LoggedStop("while the gateway restarted as a router");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  ReadClone(console);
  return StepResult::Outcome("Next");
}

bool TVOG_SA_Internet_Init::IsBridge(KestrumConsole& console) {
  const SentLines mode = SendModelCommand(console, "MGMTIP", "OPMODE", {},
                                          {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  return mode.lastReply.find(gatewaybridge::kBridgeMode) != std::string::npos;
}

bool TVOG_SA_Internet_Init::LeaveBridge(KestrumConsole& console) {
  Log("The gateway works as a bridge: it is switched to router mode");
  // The gateway restarts on the command: its answer is not waited for beyond the line's time.
  SendModelCommand(console, "MGMTIP", "SETROUTE", {}, {.timeOutMs = kSetRouterMs});
  // The restarting gateway has ended the session: the connection is dropped before the wait,
  // with no exit line, so nothing of it is held while the gateway comes back.
  console.CloseWith("");
  DeviceMovedTo(Services().addresses.factory);
  ForgetBridge();
  return Pause(kRestartMs);
}

void TVOG_SA_Internet_Init::ReadClone(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  state.CheckMac.clear();
  const SentLines clone = SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_DISP", {},
                                           {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (const std::optional<std::string> mac = gatewaywan::ReadSpoofMac(clone.lastReply))
    state.CheckMac = *mac;
}
