#include "Ordana/steps/powerline/THQL_PW3_A_SET_MODE.h"

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

using namespace powerline;

StepResult THQL_PW3_A_SET_MODE::Work() {
  TSetup& state = *Services().setup;
  if (state.HpavMode > 2) {
    Log("Powerline mode " + std::to_string(state.HpavMode) + " is none of the three: nothing done");
    return StepResult::None();
  }
  const bool on = state.HpavMode < 2;
  // The password reaches its line from the page, the part or the registry: checked before
  // anything is sent. The open network takes the default password whatever was typed.
  if (on && state.HpavMode == 1) state.Nmk = state.DefaultNmk;
  if (on && !NmkSendable([&](std::string_view nmk) {
        return powerlinekeys::ThirdGenerationNmkProblem(nmk, state.DefaultNmk, state.HpavMode == 0);
      })) {
    PostUsageReport(kReportKind, false);
    return StepResult::Outcome(
        AddedOutcome("Error", "DeviceNotResponse", "the password was refused before any line"));
  }
  KestrumConsole console = Login(3, 0);
  if (Stopped()) return LoggedStop("before the powerline mode was written");
  if (!console) {
    console.Close();
    PostUsageReport(kReportKind, false);
    return StepResult::Outcome("DeviceNotResponse");
  }
  WritingUntilDone(DeviceWrite::Kind::Setup);
  const bool written = on ? SwitchOn(console) : SwitchOff(console);
  console.Close();
  ReportWrite(written, "mode");
  return StepResult::Outcome(on ? "On" : "Off");
}

bool THQL_PW3_A_SET_MODE::SwitchOn(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  const bool switched = Ask(console, kSwitchSection, kOn, kWriteMs).has_value();
  Pause(0);
  const std::optional<std::string> setNmk = ModelCommand(kKeySection, kSetNmk, IfMissing::Log);
  if (!setNmk || setNmk->empty()) return false;
  const bool set = AskLine(console, *setNmk + " " + state.Nmk, kWriteMs).has_value();
  state.HpavStatusOpen = state.Nmk == state.DefaultNmk;
  // The registry keeps the password the part was given; one it never got is not stored.
  if (set)
    RegWritePowerlineNmk(state.Nmk, Registry());
  else
    Log("The powerline network password went unanswered: the stored one is kept");
  const bool saved = Ask(console, kKeySection, kSaveNmk, kWriteMs).has_value();
  return switched && set && saved;
}

bool THQL_PW3_A_SET_MODE::SwitchOff(KestrumConsole& console) {
  return Ask(console, kSwitchSection, kOff, kWriteMs).has_value();
}
