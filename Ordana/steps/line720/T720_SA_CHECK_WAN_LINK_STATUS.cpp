#include "Ordana/steps/line720/T720_SA_CHECK_WAN_LINK_STATUS.h"

#include "Ordana/steps/line720/Line720Console.h"

StepResult T720_SA_CHECK_WAN_LINK_STATUS::Work() {
  KestrumConsole console = OpenConsole(line720::TwoStagePolicy(ExitCommand()));
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  std::string reply;
  // A link state never read is no link up.
  if (Send(console, line720::kLinkStatus, line720::kLinkStatusMs, &reply) != 0)
    return LoggedOutcome("DeviceNotPresent", "The router did not answer the link state");
  return StepResult::Outcome(reply.find(line720::kLinkFail) != std::string::npos ? "OFF" : "ON");
}
