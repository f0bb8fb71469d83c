#include "Ordana/steps/slv/TSLV_SA_SET_MODE.h"

#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/steps/slv/SlvConsole.h"

namespace {

constexpr int kAfterApplyMs = 5000;

}  // namespace

StepResult TSLV_SA_SET_MODE::Work() {
  KestrumConsole console = OpenConsole(UsualPolicy(1));
  if (Stopped()) return LoggedStop("before the router's mode was set");
  if (!console) return NoAnswer("The router does not answer: its mode is left as it is");
  bool settled = false, answered = false;
  {
    // The two lines and the router's time to apply them are one switch: a stop asked meanwhile
    // waits for its end and then names the mode the router was switched to; a switch the router
    // did not answer whole is named as settings written in part.
    const DeviceWrite whole(Services(), DeviceWrite::Kind::Restart);
    const SentLines sent =
        SendLines(console, std::vector<std::string>{"sys mode gateway", "sys apply"},
                  {.timeOutMs = slv::kLineMs, .onCancel = OnCancel::Finish});
    answered = static_cast<bool>(sent);
    if (answered) {
      Chain().ModeSwitched(addedtexts::kChainEthernetRouterMode, ChainDevice::Router);
    } else {
      Chain().ChangeBegins();
      Chain().ChangeEnds(false);
    }
    settled = Pause(kAfterApplyMs);
  }
  if (!settled || Stopped()) return LoggedStop("after the router's mode was set");
  if (!answered)
    return NoAnswer(
        "The router did not answer every line of the mode switch: whether its mode "
        "changed is unknown");
  return StepResult::Outcome("Next");
}

StepResult TSLV_SA_SET_MODE::NoAnswer(const std::string& why) {
  return LoggedOutcome(AddedOutcome("DeviceNotResponse", "Next", why), why);
}
