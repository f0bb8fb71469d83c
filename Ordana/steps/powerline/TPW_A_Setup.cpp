#include "Ordana/steps/powerline/TPW_A_Setup.h"

#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace pk = powerlinekeys;

namespace {
// Added outcomes: a key the bridge's rule refuses (back to the key page); keys not written.
constexpr const char* kRefused = "Error";
constexpr const char* kNotWritten = "DeviceNotResponse";
}  // namespace

std::optional<std::vector<std::string>> TPW_A_Setup::KeyLines(bool& valueRefused) const {
  TSetup& state = *Services().setup;
  valueRefused = false;
  // The values may come from PW.xml or a scenario that skipped the check: each is checked where
  // it meets its line, and a blank or control character would change what the line says. A
  // refused one goes back to the key page with the page's own message.
  const auto refuse = [&](pk::BridgeCheck kind) {
    valueRefused = true;
    const pk::BridgeCheck check =
        pk::CheckBridgeKeys(state.Nmk, state.PowerlineDaks, state.DefaultNmk);
    state.PowerlineCheck = check == pk::kKeysValid ? kind : check;
    return std::nullopt;
  };
  if (pk::CheckBridgeKeys(state.Nmk, {}, state.DefaultNmk) == pk::kDefaultNmk) {
    Log("The network password is the default one, which protects no network: nothing is written");
    return refuse(pk::kDefaultNmk);
  }
  if (!pk::IsValidBridgeNmk(state.Nmk) || !pk::SendableWord(state.Nmk)) {
    Log("The network password cannot be sent: it breaks the bridge's key rule");
    return refuse(pk::kBadNmk);
  }
  for (std::size_t i = 0; i < state.PowerlineDaks.size(); ++i)
    if (!pk::IsValidDak(state.PowerlineDaks[i]) || !pk::SendableWord(state.PowerlineDaks[i])) {
      Log("Device key " + std::to_string(i + 1) +
          " cannot be sent: it breaks the bridge's key rule");
      return refuse(pk::kBadDak);
    }
  const std::optional<std::string> setKey = ModelCommand("PW_SETNMK", "PW_SETNMK", IfMissing::Log);
  const std::optional<std::string> config =
      ModelCommand("PW_SETNMK", "PW_CONFIGNMK", IfMissing::Log);
  const std::optional<std::string> save =
      ModelCommand("PW_SETNMK", "PW_CONFIGNMK_SAVE", IfMissing::Log);
  if (!setKey || setKey->empty() || !config || config->empty() || !save || save->empty()) {
    Log("The model lacks a powerline key command: nothing is written");
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (const std::string& dak : state.PowerlineDaks)
    lines.push_back(*setKey + " " + state.Nmk + " " + pk::SentDak(dak));
  lines.push_back(*config + " " + state.Nmk);
  lines.push_back(*save);
  return lines;
}

StepResult TPW_A_Setup::Finish(bool written) {
  PostUsageReport(StatReport::kPowerline, written);
  if (written) return StepResult::Outcome("OK");
  return StepResult::Outcome(
      AddedOutcome(kNotWritten, "OK", "the adapter did not take the network password and keys"));
}

StepResult TPW_A_Setup::Work() {
  bool valueRefused = false;
  const std::optional<std::vector<std::string>> lines = KeyLines(valueRefused);
  if (valueRefused) {
    PostUsageReport(StatReport::kPowerline, false);
    return StepResult::Outcome(
        AddedOutcome(kRefused, "OK", "a key was refused before any line: back to the key page"));
  }
  if (!lines) return Finish(false);
  // The bridge's console serves one session: the blocking one of the check goes first.
  Consoles().LeaveKeptBlocking(ExitCommand());
  ConnectPolicy policy = UsualPolicy(1, kRetryDelayMs);
  policy.attempts = 3;
  policy.probe = ConnectPolicy::Probe::AfterConnect;
  policy.probeTimeOutMs = kProbeTimeOutMs;
  KestrumConsole console = OpenConsole(policy);
  if (Stopped()) return LoggedStop("before the powerline keys were written");
  if (!console) {
    Log("No login to the bridge: the powerline keys are not written");
    return Finish(false);
  }
  const SentLines sent =
      SendLines(console, *lines,
                {.timeOutMs = kLineTimeOutMs, .onCancel = OnCancel::Finish, .countIgnored = true});
  // Every line answered: a line left unanswered, even one, is a key or password not written.
  const bool whole = sent && sent.failedLine.empty();
  if (!whole) Log("The bridge did not take every powerline key line");
  StepResult result = Finish(whole);
  Log("Disconnect!");
  return result;
}
