#include "Ordana/steps/slv/TSLV_SA_SET_MODE.h"

#include <string>
#include <vector>

#include "Ordana/steps/slv/SlvConsole.h"

namespace {

constexpr int kAfterApplyMs = 5000;

}  // namespace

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
                  {.timeOutMs = slv::kLineMs, .onCancel = OnCancel::Finish});
    if (!sent) Log("The router did not answer every line of the mode switch");
    settled = Pause(kAfterApplyMs);
  }
  if (!settled || Stopped()) return LoggedStop("after the router's mode was set");
  return StepResult::Outcome("Next");
}
