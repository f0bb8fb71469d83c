/*
 * Switches a gateway back to router mode when its console shows bridge mode, and forgets the
 * remembered bridge address in either case. BridgeMode is set to 1 at the start, so a gateway that
 * cannot be reached or does not tell its mode leaves it at 1; a router already goes straight to
 * ForgetBridge.
 */
#include "Ordana/steps/gateway/TVOG_SA_SetRouter.h"

#include <vector>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayMode.h"
#include "Ordana/steps/shared/GatewayConsole.h"

StepResult TVOG_SA_SetRouter::Work() {
  TSetup& state = *Services().setup;
  state.BridgeMode = 1;
  const std::string exit = ExitCommand();
  Consoles().LeaveKeptBlocking(exit);
  const GatewayConsole gateway = GatewayConsoleOf(Device(), exit, *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's mode was read");
  if (!console) return LoggedOutcome("CanNotFind", "The gateway does not answer");
  const SentLines mode = AskMode(console);
  if (Stopped()) return LoggedStop("while the gateway's mode was read");
  if (const auto problem = ModeProblem(mode.lastReply))
    return LoggedOutcome("CanNotFind", *problem);
  if (gatewaymode::BridgeModeShown(mode.lastReply)) {
    const std::vector<std::string> lines = ModelLines("MGMTIP", "SETROUTE", {}, IfMissing::Log);
    if (lines.empty()) return LoggedOutcome("CanNotFind", "The model has no router command");
    // The switch and the gateway's restart are one change: a stop waits for both.
    WritingUntilDone(DeviceWrite::Kind::Restart);
    // SwitchMode gets 0 and the factory address for router mode, where the bridge step passes 1
    // and the management address.
    SwitchMode(console, lines, 0, Services().addresses.factory);
    if (Stopped()) return LoggedStop("after the gateway was switched to router mode");
  }
  ForgetBridge();
  return StepResult::Outcome("Next");
}
