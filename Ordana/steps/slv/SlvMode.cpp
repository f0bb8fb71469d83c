/*
 * Implements the two console steps for the router's operating mode. The reading step skips models
 * without operating modes, sends "sys status" and looks for the Ethernet router text in the last
 * reply. The switching step sends "sys mode gateway" and "sys apply" and then waits for the router
 * inside one DeviceWrite scope.
 */
#include "Ordana/steps/slv/SlvMode.h"

#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"

namespace {

constexpr const char* kRightMode = "mode Ethernet Router";
// kLineMs is 30 s per console line; kAfterApplyMs is the 5 s wait after the apply line.
constexpr int kLineMs = 30000, kAfterApplyMs = 5000;

}  // namespace

StepResult TSLV_SA_GET_MODE::Work() {
  // Models without modes go on without opening a console.
  if (!ModelDialectOf(Device().Model).operatingModes) return StepResult::Outcome("Next");
  KestrumConsole console = OpenConsole(UsualPolicy(1));
  if (Stopped()) return LoggedStop("before the router's mode was read");
  if (!console)
    return LoggedOutcome("Next", "The router does not answer: its mode is taken to be right");
  const SentLines status =
      SendLines(console, std::vector<std::string>{"sys status"}, {.timeOutMs = kLineMs});
  if (status.end == SentLines::End::Stopped) return LoggedStop("while the router's mode was read");
  // A substring match: the reply only has to contain the mode text somewhere.
  if (status.lastReply.find(kRightMode) != std::string::npos) return StepResult::Outcome("Next");
  return StepResult::Outcome("ChangeMode");
}

StepResult TSLV_SA_SET_MODE::Work() {
  KestrumConsole console = OpenConsole(UsualPolicy(1));
  if (Stopped()) return LoggedStop("before the router's mode was set");
  if (!console)
    return LoggedOutcome("Next", "The router does not answer: its mode is left as it is");
  bool settled = false;
  {
    // The two lines and the router's time to apply them are one switch: a stop asked meanwhile
    // waits for its end and then says the switch was made, not that part of it was.
    const DeviceWrite whole(Services(), DeviceWrite::Kind::Setup);
    const SentLines sent =
        SendLines(console, std::vector<std::string>{"sys mode gateway", "sys apply"},
                  {.timeOutMs = kLineMs, .onCancel = OnCancel::Finish});
    // Unanswered lines are only logged, and the step still ends with "Next".
    if (!sent) Log("The router did not answer every line of the mode switch");
    // The pause is inside the write scope, so the router's settling time belongs to the switch. A
    // false result ends the step as stopped.
    settled = Pause(kAfterApplyMs);
  }
  if (!settled || Stopped()) return LoggedStop("after the router's mode was set");
  return StepResult::Outcome("Next");
}
