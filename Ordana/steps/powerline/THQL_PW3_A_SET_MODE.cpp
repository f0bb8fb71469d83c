/*
 * Writes the third generation's powerline mode from HpavMode: 0 and 1 switch the part on and send
 * the network password, 2 switches it off, and a higher value does nothing. The password rule is
 * checked before any login. On the console the switch, the password line and its save run in that
 * order, and the result is reported once. The outcome names the mode asked for, not whether the
 * write succeeded.
 */
#include "Ordana/steps/powerline/THQL_PW3_A_SET_MODE.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkPassword.h"

using namespace powerline;

StepResult THQL_PW3_A_SET_MODE::Work() {
  TSetup& state = *Services().setup;
  if (state.HpavMode > 2) {
    Log("Powerline mode " + std::to_string(state.HpavMode) + " is none of the three: nothing done");
    return StepResult::None();
  }
  // Both 0 (secured) and 1 (open) count as on, matching the values the mode page stores.
  const bool on = state.HpavMode < 2;
  // Checked before any line; the open network takes the default password whatever was typed.
  if (on && state.HpavMode == 1) state.Nmk = state.DefaultNmk;
  if (on && !NmkSendable(ModeNmkRule(state, DialogGeneration::kThird))) {
    PostUsageReport(kReportKind, false);
    return StepResult::Outcome(
        AddedOutcome("Error", "DeviceNotResponse", "the password was refused before any line"));
  }
  KestrumConsole console = Login(3, 0);
  if (Stopped()) return LoggedStop("before the powerline mode was written");
  // A failed login is reported as a failed write, the same way a refused password is.
  if (!console) {
    console.Close();
    PostUsageReport(kReportKind, false);
    return StepResult::Outcome("DeviceNotResponse");
  }
  WritingUntilDone(DeviceWrite::Kind::Setup);
  const bool switched = SwitchPart(console, on, kWriteMs).has_value();
  // WriteNmk is evaluated first, so it runs even when the switch went unanswered; written then
  // needs both answers.
  const bool written = on ? WriteNmk(console, state) && switched : switched;
  console.Close();
  ReportWrite(written, "mode");
  // The outcome follows the mode even when written is false, and only ReportWrite carries the
  // failure.
  return StepResult::Outcome(on ? "On" : "Off");
}

bool THQL_PW3_A_SET_MODE::WriteNmk(KestrumConsole& console, TSetup& state) {
  Pause(0);
  const std::optional<std::string> setNmk = ModelCommand(kKeySection, kSetNmk, IfMissing::Log);
  // A missing or empty command sends nothing and counts as unwritten.
  if (!setNmk || setNmk->empty()) return false;
  const bool set = AskLine(console, *setNmk + " " + state.Nmk, kWriteMs).has_value();
  // HpavStatusOpen is set whether or not the part answered the password line.
  state.HpavStatusOpen = state.Nmk == state.DefaultNmk;
  // The registry keeps the password the part was given; one it never got is not stored.
  if (set)
    RegWritePowerlineNmk(state.Nmk, Registry());
  else
    Log("The powerline network password went unanswered: the stored one is kept");
  // The save is asked even after an unanswered password line, but the result needs both.
  const bool saved = Ask(console, kKeySection, kSaveNmk, kWriteMs).has_value();
  if (set && saved) Chain().Holds(addedtexts::kChainPowerlinePassword);
  return set && saved;
}
