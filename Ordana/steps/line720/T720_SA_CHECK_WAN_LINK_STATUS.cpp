/*
 * Logs in with the two-stage policy and reads the WAN link once while a Reading guard is held. The
 * answer becomes "ON" or "OFF". A failed login and an unanswered link query both give
 * "DeviceNotPresent".
 */
#include "Ordana/steps/line720/T720_SA_CHECK_WAN_LINK_STATUS.h"

#include "Ordana/steps/line720/Line720Console.h"

StepResult T720_SA_CHECK_WAN_LINK_STATUS::Work() {
  KestrumConsole console = OpenConsole(line720::TwoStagePolicy(ExitCommand()));
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  const Reading reading(*this);
  const std::optional<bool> up = line720::ReadLink(console, Services().writeLog);
  // A link state never read is no link up.
  if (!up) return LoggedOutcome("DeviceNotPresent", "The router did not answer the link state");
  return StepResult::Outcome(*up ? "ON" : "OFF");
}
