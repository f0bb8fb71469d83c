#include "Ordana/steps/powerline/NetworkDialogSteps.h"

#include <algorithm>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"

namespace {

using namespace powerline;
namespace pk = powerlinekeys;

constexpr int kAfterSwitchOnMs = 30000;

}  // namespace

StepResult THQL_PW2_A_INIT::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = Login(2, 5000);
  if (Stopped()) return LoggedStop("before the powerline part was read");
  if (!console) return StepResult::Outcome("Next");
  if (Holds(Ask(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff)) {
    Ask(console, kSwitchSection, kOn, kQueryMs);
    if (!Pause(kAfterSwitchOnMs) && Stopped())
      return LoggedStop("while the powerline part started");
  }
  state.HpavSecureChoice = Holds(Ask(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  RegReadPowerlineMacs(state.PowerlineRegistered, Registry());
  RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  MatchDakList(state);
  ReadAdapters(console, state.PowerlineFound);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  if (state.Nmk.empty()) {
    // The reply holds the password: logged only once the log knows to cut it.
    if (const std::optional<std::string> stored =
            Ask(console, kKeySection, kGetNmk, kQueryMs, false)) {
      if (const std::optional<std::string> nmk = ParseNmkReply(*stored)) {
        state.Nmk = *nmk;
        state.PrevNmk = *nmk;
      }
      Log(*stored);
    }
  }
  state.HpavMode = state.Nmk == state.DefaultNmk ? 1 : 0;
  return StepResult::Outcome("Next");
}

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
  const bool secured = state.HpavMode == 0;
  if (!off && !NetworkKeysSendable(
                  [&](std::string_view nmk) {
                    return pk::SecondGenerationNmkProblem(nmk, state.DefaultNmk, secured);
                  },
                  pk::SecondGenerationKeyProblem))
    return notWritten("Error", "a value was refused before any line");
  const std::optional<KeyCommands> commands = off ? KeyCommands{} : NetworkKeyCommands();
  if (!commands) return notWritten("DeviceNotResponse", "the model has no command for it");
  KestrumConsole console = WriteLogin();
  if (Stopped()) return ReportedStop("before the powerline network was set up");
  if (!console) return notWritten("DeviceNotResponse", "no login to the router");
  if (off) {
    WritingUntilDone(DeviceWrite::Kind::Batch);
    if (!Ask(console, kSwitchSection, kOff, kWriteMs))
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

StepResult THQL_PW2_A_DAK_SETUP::Work() {
  TSetup& state = *Services().setup;
  Consoles().LeaveKeptBlocking(ExitCommand());
  state.DakErrors.clear();
  const std::string key = state.DakEntry;
  // The key typed on the add page is checked again where it meets its line, and must not be
  // registered already.
  std::string problem = KeyLineProblem(key);
  if (problem.empty()) problem = pk::SecondGenerationKeyProblem(key);
  const std::vector<std::string> known = RegisteredKeys(state);
  if (problem.empty() && std::any_of(known.begin(), known.end(), [&](const std::string& k) {
        return pk::SentDak(k) == pk::SentDak(key);
      }))
    problem = "it is registered already";
  if (!problem.empty()) {
    Log("The powerline key cannot be sent: " + problem);
    state.DakErrors = {key};
    return StepResult::Outcome("Error");
  }
  const std::optional<std::string> setDak = ModelCommand(kKeySection, kSetDak, IfMissing::Log);
  if (!setDak || setDak->empty())
    return LoggedOutcome("Next", "The powerline key is not registered: the model cannot send it");
  KeyWriteResult result;
  {
    KestrumConsole console = Login(3, 0);
    Pause(100);
    if (Stopped()) return LoggedStop("before the powerline key was sent");
    if (!console) {
      console.Close();
      Pause(5000);
      return StepResult::Outcome("Next");
    }
    WritingUntilDone(DeviceWrite::Kind::Batch);
    result = WriteKeys(
        *setDak, {key},
        {.waitBeforeMs = 0, .timeOutMs = kWriteMs, .secondTry = true, .secondTryWaitMs = 20000},
        KeyCalls(console));
  }
  if (!result.refused.empty()) {
    // The key goes back to the add page for correction.
    state.DakErrors = result.refused;
    if (result.stopped) return LoggedStop("while the powerline key was sent");
    return StepResult::Outcome("Error");
  }
  AddRegisteredKey(state, key, Registry());
  Pause(5000);
  return StepResult::Outcome("Next");
}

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
    off = Holds(Ask(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff);
  }
  state.HpavMode = off ? 2 : 1;
  return StepResult::Outcome(off ? "OFF" : "ON");
}
