#include "Ordana/steps/powerline/DakListWrite.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineWaits.h"

using namespace powerline;

StepResult DakListWrite::WriteRecords(const std::vector<std::size_t>& which) {
  TSetup& state = *Services().setup;
  KestrumConsole console = Login(3, 0);
  if (Stopped()) return LoggedStop("before the powerline keys were written");
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  // A stored key meets its console line here: one that is no device key (the bridge's rule, which
  // the keys of every generation pass) is not sent and stays not taken.
  std::vector<std::size_t> sendable;
  std::vector<std::string> keys;
  state.DakErrors.clear();
  for (const std::size_t at : which) {
    TDAK& record = *state.DakList[at];
    record.Present = false;
    if (!powerlinekeys::IsValidDak(record.Key) || !KeyLineProblem(record.Key).empty()) {
      Log("Powerline key " + std::to_string(at + 1) + " cannot be sent: it is no device key");
      state.DakErrors.push_back(record.Key);
      continue;
    }
    sendable.push_back(at);
    keys.push_back(record.Key);
  }
  if (keys.empty()) Log("No powerline key left to write: nothing sent");
  if (!keys.empty()) {
    const std::optional<std::string> setDak = ModelCommand(kKeySection, kSetDak, IfMissing::Log);
    if (!setDak || setDak->empty()) return StepResult::Outcome("DeviceNotResponse");
    const KeyWriteResult result = WriteKeys(*setDak, keys, kChosenKeysWrite, KeyCalls(console));
    MarkKeys(state, sendable, result.refused);
    // The result page lists the keys the router did not take.
    state.DakErrors.insert(state.DakErrors.end(), result.refused.begin(), result.refused.end());
    if (!result.refused.empty())
      Log("Powerline keys not taken: " + std::to_string(result.refused.size()) + " of " +
          std::to_string(keys.size()));
    if (result.stopped) return LoggedStop("while the powerline keys were written");
    if (result.unanswered == keys.size())
      return LoggedOutcome("DeviceNotResponse",
                           "No powerline key line was answered: none was registered");
  }
  console.Close();
  return StepResult::Outcome("Next");
}
