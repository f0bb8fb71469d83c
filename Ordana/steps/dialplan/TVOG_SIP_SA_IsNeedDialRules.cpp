/*
 * Asks the gateway's console to display the first outgoing-call policy. The answer is "No" when
 * the reply shows an active policy, and "Yes" when it does not or when the console does not open.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_SA_IsNeedDialRules.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/GatewayConsole.h"

// A plain substring search anywhere in the reply.
bool TVOG_SIP_SA_IsNeedDialRules::ShowsActivePolicy(const std::string& reply) {
  return reply.find("flags: active") != std::string::npos;
}

StepResult TVOG_SIP_SA_IsNeedDialRules::Work() {
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) return StepResult::Outcome("Yes");
  const SentLines sent = SendLines(console, std::vector<std::string>{"voice config out disp 1"},
                                   {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  return StepResult::Outcome(ShowsActivePolicy(sent.lastReply) ? "No" : "Yes");
}
