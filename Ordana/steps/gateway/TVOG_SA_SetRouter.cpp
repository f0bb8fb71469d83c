#include "Ordana/steps/gateway/TVOG_SA_SetRouter.h"

#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
#include "Ordana/steps/shared/GatewayConsole.h"

namespace {

constexpr int kSwitchMs = 20000;
// The gateway restarts as a router.
constexpr int kAfterSwitchMs = 30000;

}  // namespace

StepResult TVOG_SA_SetRouter::Work() {
  TSetup& state = *Services().setup;
  state.BridgeMode = 1;
  const std::string exit = ExitCommand();
  Consoles().LeaveKeptBlocking(exit);
  const GatewayConsole gateway = GatewayConsoleOf(Device(), exit, *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's mode was read");
  if (!console) return LoggedOutcome("CanNotFind", "The gateway does not answer");
  const SentLines mode = SendModelCommand(console, "MGMTIP", "OPMODE", {},
                                          {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (Stopped()) return LoggedStop("while the gateway's mode was read");
  if (mode.lastReply.empty())
    return LoggedOutcome("CanNotFind", "The gateway does not tell its mode");
  if (!gatewaybridge::ShowsMode(mode.lastReply))
    return LoggedOutcome("CanNotFind",
                         "The gateway's mode reply shows neither mode: \"" + mode.lastReply + "\"");
  if (mode.lastReply.find(gatewaybridge::kBridgeMode) != std::string::npos) {
    const std::vector<std::string> lines = ModelLines("MGMTIP", "SETROUTE", {}, IfMissing::Log);
    if (lines.empty()) return LoggedOutcome("CanNotFind", "The model has no router command");
    SwitchToRouter(console, lines);
    if (Stopped()) return LoggedStop("after the gateway was switched to router mode");
  }
  state.BridgeMode = 0;
  try {
    RegDeleteR5301VLAddress(Services().registry ? *Services().registry
                                                : platform::win::DefaultRegistry());
  } catch (const std::exception& e) {
    Log(std::string("The bridge's remembered address cannot be deleted: ") + e.what());
  }
  return StepResult::Outcome("Next");
}

void TVOG_SA_SetRouter::SwitchToRouter(KestrumConsole& console,
                                       const std::vector<std::string>& lines) {
  Log(lines.front());
  // The gateway restarts and leaves the session.
  SendLines(console, lines, {.timeOutMs = kSwitchMs, .onCancel = OnCancel::Finish});
  Services().setup->BridgeMode = 0;
  Pause(kAfterSwitchMs);
  console.Close();
  DeviceMovedTo(Services().addresses.factory);
}
