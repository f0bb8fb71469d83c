#include "Ordana/steps/gateway/TVOG_SA_SET_HOSTNAME.h"

#include "Ordana/device/console/ConsoleIdleTime.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayMode.h"

namespace {

constexpr int kSettleMs = 1000;
constexpr int kSecondRoundAttempts = 3;

}  // namespace

StepResult TVOG_SA_SET_HOSTNAME::Work() {
  if (!Pause(kSettleMs)) return LoggedStop("before the gateway's idle time was set");
  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  // A failed first round: a second of three attempts a second later.
  gateway.policy.retries = 1;
  gateway.policy.retryDelayMs = kSettleMs;
  gateway.policy.retryAttempts = kSecondRoundAttempts;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's idle time was set");
  if (!console) return LoggedOutcome("Next", "The gateway does not answer: its idle time stays");
  // Six minutes in the unit the gateway counts in: "sys stdio 6" to a console counting seconds
  // would close it after six seconds.
  const SentLines unit = SendLines(console, {gatewaymode::kIdleTimeQuery},
                                   {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (unit.end == SentLines::End::Stopped) return LoggedStop("before the idle time was set");
  if (unit.lastReply.empty())
    return LoggedOutcome("Next", "The gateway did not tell its idle time: it stays");
  const SentLines sent = SendLines(console, {IdleTimeSetting(unit.lastReply)},
                                   {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (sent.end == SentLines::End::Stopped) return LoggedStop("while the idle time was set");
  if (sent.lastReply.empty()) Log("The gateway did not answer the idle time");
  return StepResult::Outcome("Next");
}
