#include "Ordana/steps/powerline/THQL_PW2_A_CHECK_ONOFF.h"

#include "Ordana/engine/TSetup.h"

using namespace powerline;

StepResult THQL_PW2_A_CHECK_ONOFF::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  // Two attempts, then once more with three after a second's pause.
  ConnectPolicy policy = UsualPolicy(1, 1000);
  policy.retryAttempts = 3;
  bool off = true;
  {
    KestrumConsole console = Login(std::move(policy));
    if (Stopped()) return LoggedStop("before the powerline part was asked");
    if (!console) {
      // A router that does not answer is not one that switched its part off.
      const std::string outcome =
          AddedOutcome("DeviceNotResponse", "OFF", "no login to the router");
      if (outcome == "OFF") state.HpavMode = 2;
      return LoggedOutcome(outcome, "The router did not answer: its powerline state is not known");
    }
    off = Holds(Query(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff);
  }
  state.HpavMode = off ? 2 : 1;
  return StepResult::Outcome(off ? "OFF" : "ON");
}
