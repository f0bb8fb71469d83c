/*
 * Reads the router's mode through "sys status" and picks the next step from the reply. A matching
 * mode names the optional "AlreadyInMode" outcome.
 */
#include "Ordana/steps/slv/TSLV_SA_GET_MODE.h"

#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/slv/SlvConsole.h"

namespace {

constexpr const char* kRightMode = "mode Ethernet Router";

}  // namespace

StepResult TSLV_SA_GET_MODE::Work() {
  // Models without operating modes go on without opening a console.
  if (!ModelDialectOf(Device().Model).operatingModes) return StepResult::Outcome("Next");
  KestrumConsole console = OpenConsole(UsualPolicy(1));
  if (Stopped()) return LoggedStop("before the router's mode was read");
  if (!console)
    return LoggedOutcome("Next", "The router does not answer: its mode is taken to be right");
  // The reply is read (.read), since the decision below searches its last reply.
  const SentLines status = SendLines(console, std::vector<std::string>{"sys status"},
                                     {.read = true, .timeOutMs = slv::kLineMs});
  if (status.end == SentLines::End::Stopped) return LoggedStop("while the router's mode was read");
  // The mode read as the right one: a page of its own says so where the scenario has one.
  if (status.lastReply.find(kRightMode) != std::string::npos)
    return StepResult::Outcome(
        AddedOutcome("AlreadyInMode", "Next", "the router already works as an Ethernet router"));
  // Any reply without the Ethernet router text, including an empty one, asks for the switch.
  return StepResult::Outcome("ChangeMode");
}
