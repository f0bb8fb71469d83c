/*
 * Reads the gateway's SIP registration over one console session into the wizard state: the
 * reported line, and whether the verdict counts as registered.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_STATUS_SIP.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewaySip.h"

StepResult TVOG_SA_CHECK_STATUS_SIP::Work() {
  TSetup& state = *Services().setup;
  // Both fields are cleared first, so an unanswered gateway or a stop leaves no result from an
  // earlier run.
  state.SipStatusOpen = false;
  state.SipRegState.clear();
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the SIP registration was read");
  if (!console)
    return LoggedOutcome("Closed", "The gateway does not answer: its SIP line counts as closed");
  const SentLines asked = SendLines(console, gatewaysip::RegQueryLines(),
                                    {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (Stopped()) return LoggedStop("while the SIP registration was read");
  const gatewaysip::RegReading reg = gatewaysip::ReadRegistration(asked);
  state.SipRegState = reg.line;
  // Only the Registered verdict sets SipStatusOpen, and any other verdict gives Closed.
  state.SipStatusOpen = reg.verdict == gatewaysip::RegVerdict::Registered;
  return StepResult::Outcome(state.SipStatusOpen ? "Opend" : "Closed");
}
