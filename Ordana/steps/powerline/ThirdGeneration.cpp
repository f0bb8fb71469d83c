/*
 * Runs the third generation's console steps: reading the network password, writing the mode with
 * its password, and writing the registered device keys. Each step takes the wizard state from
 * Services, opens or logs into the console, and returns a named outcome. Key writing goes through
 * DakListWrite::WriteRecords, which sends a chosen set of DakList indices and marks each record's
 * Present flag. THQL_PW3_A_SAVE_DAK_LIST rebuilds DakList from the registry and sends every key.
 * THQL_PW3_A_SAVE_DAK_LIST2 resends only the keys whose Present is false.
 */
#include "Ordana/steps/powerline/ThirdGeneration.h"

#include <exception>
#include <optional>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace powerline {

void MarkKeys(TSetup& state, const std::vector<std::size_t>& sent,
              const std::vector<std::string>& refused) {
  // refused is read as a subsequence of the sent keys in the same order, and next is the cursor
  // into it. Example: sent keys A, B, C with refused {B} leave A and C present and B not.
  std::size_t next = 0;
  for (const std::size_t at : sent) {
    // at() throws for an index outside DakList.
    TDAK& record = *state.DakList.at(at);
    const bool wasRefused = next < refused.size() && refused[next] == record.Key;
    if (wasRefused) ++next;
    record.Present = !wasRefused;
  }
}

void KeysFromRecords(TSetup& state) {
  state.PowerlineDaks.clear();
  // Rebuilds the key strings in the records' order, replacing whatever PowerlineDaks held.
  for (const auto& record : state.DakList) state.PowerlineDaks.push_back(record->Key);
}

}  // namespace powerline

namespace {

using namespace powerline;

constexpr int kSecondTryMs = 20000;
constexpr int kRetryDelayMs = 5000;

}  // namespace

StepResult THQL_PW3_A_READ_NMK::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryDelayMs));
  if (Stopped()) return LoggedStop("before the powerline network password was read");
  // The stop check comes first, so a stop while the console opened is reported as a stop, not as
  // no answer.
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  const std::vector<std::string> lines = ModelLines(kKeySection, kGetNmk, {}, IfMissing::Log);
  bool answered = false;
  std::string reply;
  // Without a model line for the query nothing is sent, reply stays empty and the step ends as
  // unanswered.
  if (!lines.empty()) {
    // The reply holds the password: logged only once the log knows to cut it.
    const SentLines sent = SendLines(console, lines, {.timeOutMs = kQueryMs, .logReplies = false});
    // A line lost under the sender's "ignore" still ends the list whole: failedLine tells.
    answered = static_cast<bool>(sent) && sent.failedLine.empty();
    reply = answered ? sent.lastReply : sent.failedReply;
  }
  // What came is read even when the line failed: the password it holds is the part's.
  if (const std::optional<std::string> nmk = ParseNmkReply(reply)) {
    // Both the current and the previous password take the part's value; when nothing parses, both
    // stay as they were and the mode below is judged from the older Nmk.
    state.Nmk = *nmk;
    state.PrevNmk = *nmk;
  }
  if (!reply.empty()) Log(reply);
  const bool open = state.Nmk == state.DefaultNmk;
  // 1 stands for the open network and 0 for the secured one, the values THQL_PW3_A_SET_MODE reads,
  // where 2 is off.
  state.HpavMode = open ? 1 : 0;
  console.Close();
  // The mode is set and the console closed before this, so even an unanswered query leaves
  // HpavMode in step with Nmk.
  if (!answered) return LoggedOutcome("DeviceNotResponse", "the password query went unanswered");
  return StepResult::Outcome(open ? "Opend" : "Secured");
}

StepResult THQL_PW3_A_SET_MODE::Work() {
  TSetup& state = *Services().setup;
  // Only 0, 1 and 2 are handled; any larger value ends the step with no outcome and nothing sent.
  if (state.HpavMode > 2) {
    Log("Powerline mode " + std::to_string(state.HpavMode) + " is none of the three: nothing done");
    return StepResult::None();
  }
  const bool on = state.HpavMode < 2;
  // The password reaches its line from the page, the part or the registry: checked before
  // anything is sent. The open network takes the default password whatever was typed.
  if (on && state.HpavMode == 1) state.Nmk = state.DefaultNmk;
  // The check's last argument is true only for the secured mode; the off mode skips the check
  // since no password is sent.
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
  // The outcome follows the mode asked for, not whether the lines were answered; ReportWrite is
  // what records that result.
  const bool written = on ? SwitchOn(console) : SwitchOff(console);
  console.Close();
  ReportWrite(written, "mode");
  return StepResult::Outcome(on ? "On" : "Off");
}

bool THQL_PW3_A_SET_MODE::SwitchOn(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  // The network is switched on before the password is set; if the set command is missing below, it
  // stays on and false is returned with nothing saved.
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
  // Saving is asked even when setting the password went unanswered, and true needs all three
  // answers.
  const bool saved = Ask(console, kKeySection, kSaveNmk, kWriteMs).has_value();
  return switched && set && saved;
}

bool THQL_PW3_A_SET_MODE::SwitchOff(KestrumConsole& console) {
  return Ask(console, kSwitchSection, kOff, kWriteMs).has_value();
}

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
    // Every chosen record starts as not taken, and only MarkKeys below can set it back, so a key
    // never sent stays not taken.
    record.Present = false;
    if (!powerlinekeys::IsValidDak(record.Key) || !KeyLineProblem(record.Key).empty()) {
      // The record number in the log counts from 1.
      Log("Powerline key " + std::to_string(at + 1) + " cannot be sent: it is no device key");
      state.DakErrors.push_back(record.Key);
      continue;
    }
    sendable.push_back(at);
    keys.push_back(record.Key);
  }
  // With no key to send, the step still closes the console and goes on to Next.
  if (keys.empty()) Log("No powerline key left to write: nothing sent");
  if (!keys.empty()) {
    const std::optional<std::string> setDak = ModelCommand(kKeySection, kSetDak, IfMissing::Log);
    if (!setDak || setDak->empty()) return StepResult::Outcome("DeviceNotResponse");
    const KeyWriteResult result =
        WriteKeys(*setDak, keys,
                  {.waitBeforeMs = 0,
                   .timeOutMs = kWriteMs,
                   .secondTry = true,
                   .secondTryWaitMs = kSecondTryMs},
                  {.send = [&](const std::string& line,
                               int timeOutMs) { return AskLine(console, line, timeOutMs); },
                   .pause = [&](int ms) { return Pause(ms) || !Stopped(); },
                   .log = [&](const std::string& text) { Log(text); }});
    // sendable and keys line up index for index, which MarkKeys relies on when it matches refused
    // keys to records.
    MarkKeys(state, sendable, result.refused);
    // The result page lists the keys the router did not take.
    state.DakErrors.insert(state.DakErrors.end(), result.refused.begin(), result.refused.end());
    if (!result.refused.empty())
      Log("Powerline keys not taken: " + std::to_string(result.refused.size()) + " of " +
          std::to_string(keys.size()));
    if (result.stopped) return LoggedStop("while the powerline keys were written");
    // Only when every line went unanswered is the router counted as not responding; if some lines
    // were answered the step goes on to Next.
    if (result.unanswered == keys.size())
      return LoggedOutcome("DeviceNotResponse",
                           "No powerline key line was answered: none was registered");
  }
  console.Close();
  return StepResult::Outcome("Next");
}

StepResult THQL_PW3_A_SAVE_DAK_LIST::Work() {
  TSetup& state = *Services().setup;
  RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  state.DakList.clear();
  std::vector<std::size_t> all;
  for (const std::string& key : state.PowerlineDaks) {
    auto record = std::make_unique<TDAK>();
    record->Key = key;
    // The index is the record's place after the push, so all covers 0 to n-1 in registry order.
    all.push_back(state.DakList.size());
    state.DakList.push_back(std::move(record));
  }
  return WriteRecords(all);
}

StepResult THQL_PW3_A_SAVE_DAK_LIST2::Work() {
  const TSetup& state = *Services().setup;
  std::vector<std::size_t> refused;
  // Collects the indices whose Present is false, including keys refused earlier and keys held back
  // as invalid, and sends only those again.
  for (std::size_t at = 0; at < state.DakList.size(); ++at)
    if (!state.DakList[at]->Present) refused.push_back(at);
  return WriteRecords(refused);
}
