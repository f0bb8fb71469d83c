#include "Ordana/steps/powerline/THQL_PW2_A_SET_NMK.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkPassword.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineWaits.h"

using namespace powerline;

StepResult THQL_PW2_A_SET_NMK::Work() {
  TSetup& state = *Services().setup;
  state.HpavStatusOpen = false;
  const bool off = state.HpavMode == 2;
  // What the router did not take is not shown as its set-up: a refused value goes back to the
  // dialog, a router that took nothing to the page that says it did not answer.
  const auto notWritten = [&](const std::string& added, const std::string& why) {
    const std::string outcome = AddedOutcome(added, off ? "Off" : "Next", why);
    ReportWrite(false);
    return StepResult::Outcome(outcome);
  };
  // Password and keys may come from the device or the registry: the dialog's own rule holds
  // where they meet their lines.
  if (!off && !NetworkKeysSendable(ModeNmkRule(state, DialogGeneration::kSecond),
                                   powerlinekeys::SecondGenerationKeyProblem))
    return notWritten("Error", "a value was refused before any line");
  const std::optional<KeyCommands> commands = off ? KeyCommands{} : NetworkKeyCommands();
  if (!commands) return notWritten("DeviceNotResponse", "the model has no command for it");
  KestrumConsole console = WriteLogin();
  if (Stopped()) return ReportedStop("before the powerline network was set up");
  if (!console) return notWritten("DeviceNotResponse", "no login to the router");
  if (off) {
    WritingUntilDone(DeviceWrite::Kind::Batch);
    if (!SwitchPart(console, false, kWriteMs))
      return notWritten("DeviceNotResponse", "the switch-off went unanswered");
    ReportWrite(true);
    return StepResult::Outcome("Off");
  }
  const NetworkKeysSent sent =
      SendNetworkKeys(console, commands->setNmk, commands->setDak, kAfterSwitchOnMs);
  if (!sent.nmkAnswered && !Stopped())
    return notWritten("DeviceNotResponse", "the network password went unanswered");
  state.HpavStatusOpen = state.Nmk == state.DefaultNmk;
  if (!Stopped()) {
    Pause(kAfterSwitchOnMs);
    ReadAdapters(console, state.PowerlineFound);
  }
  if (Stopped()) return ReportedStop("while the powerline network was set up");
  ReportWrite(sent.allAnswered);
  return StepResult::Outcome("Next");
}
