/*
 * Reads the gateway's console idle time over one session and maps the reply to Changed or
 * NotChanged through gatewaymode::IdleTimeSet.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_HOSTNAME.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayMode.h"

StepResult TVOG_SA_CHECK_HOSTNAME::Work() {
  std::string reply;
  {
    const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
    KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
    if (Stopped()) return LoggedStop("before the gateway's idle time was read");
    if (!console) return LoggedOutcome("NotChanged", "The gateway does not answer");
    const SentLines sent = SendLines(console, {gatewaymode::kIdleTimeQuery},
                                     {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
    if (sent.end == SentLines::End::Stopped)
      return LoggedStop("while the gateway's idle time was read");
    reply = sent.lastReply;
  }
  // Any reply that IdleTimeSet does not accept, an empty one included, gives NotChanged.
  return StepResult::Outcome(gatewaymode::IdleTimeSet(reply) ? "Changed" : "NotChanged");
}
