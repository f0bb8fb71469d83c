/*
 * Registers the one key typed on the add page. The key must pass the console line rule, the
 * second-generation rule and a check against the registered keys before any login; a key that
 * fails goes into DakErrors and the outcome is "Error". With a key command and a login, the key is
 * written with WriteKeys. A refusal sends it back to the page; a taken key is added to the
 * registered keys and the registry.
 */
#include "Ordana/steps/powerline/THQL_PW2_A_DAK_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineWaits.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"

using namespace powerline;

StepResult THQL_PW2_A_DAK_SETUP::Work() {
  TSetup& state = *Services().setup;
  Consoles().LeaveKeptBlocking(ExitCommand());
  state.DakErrors.clear();
  const std::string key = state.DakEntry;
  // The key typed on the add page is checked again where it meets its line, and must not be
  // registered already.
  std::string problem = KeyLineProblem(key);
  if (problem.empty()) problem = powerlinekeys::SecondGenerationKeyProblem(key);
  // The registered-keys check runs only once the key is well formed.
  if (problem.empty() && HoldsKey(RegisteredKeys(state), key)) problem = "it is registered already";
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
    // A router that does not answer yields "Next" after a 5 s pause, and DakErrors stays empty.
    if (!console) {
      console.Close();
      Pause(5000);
      return StepResult::Outcome("Next");
    }
    WritingUntilDone(DeviceWrite::Kind::Batch);
    result = WriteKeys(*setDak, {key}, kChosenKeysWrite, KeyCalls(console));
  }
  // The stop flag is looked at only where a key was refused.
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
