/*
 * Runs the router powerline actions over a Kestrum console session. Login, queries by model
 * command and the adapter listing come from RouterPowerlineAction. The steps read the part into
 * the wizard state (adapters found, password, encryption flag, registered keys), write the
 * password and keys, re-check and store the outcome in the registry, switch the part off, and
 * answer the encryption and IPTV questions. Every value is checked against its console line and
 * key rule before a write sends anything. Refused keys are kept in DakErrors, so the re-check can
 * leave them out of the registry.
 */
#include "Ordana/steps/powerline/RouterPowerline.h"

#include <algorithm>
#include <exception>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"
#include "Platform/net/MacAddress.h"

namespace powerline {

// The order decides the outcome. With keys registered, no new adapters and some adapters seen, the
// result is "NO_NEW". An empty key list gives "NEW_NMK" whatever the adapters show.
std::string CheckNewOutcome(bool keysEmpty, bool newAdapters, bool adaptersSeen) {
  if (keysEmpty) return "NEW_NMK";
  if (newAdapters) return "NEW";
  if (adaptersSeen) return "NO_NEW";
  return "NOT_FOUND";
}

bool Holds(const std::optional<std::string>& reply, std::string_view part) {
  return reply && reply->find(part) != std::string::npos;
}

// CheckBridgeKeys runs without a default password, so kDefaultNmk never comes from here. If rule A
// finds nothing wrong, the refusal came from a console-line check: when the password passes that
// check, a key must have failed it (kBadDak), and otherwise the password failed it (kBadNmk).
int16_t RefusedValueCheck(std::string_view nmk, const std::vector<std::string>& daks) {
  const powerlinekeys::BridgeCheck check = powerlinekeys::CheckBridgeKeys(nmk, daks);
  if (check != powerlinekeys::kKeysValid) return check;
  return KeyLineProblem(nmk).empty() ? powerlinekeys::kBadDak : powerlinekeys::kBadNmk;
}

}  // namespace powerline

namespace {

using namespace powerline;

constexpr int kAfterSwitchMs = 5000;

// Why the value may not go into its console line, the rule's own reason after the line's.
std::string LineProblem(const std::string& value,
                        const std::function<std::string(std::string_view)>& rule) {
  // The console-line problem comes first, and the rule is consulted only when the line check
  // passes and a rule is given. A null rule checks the line alone.
  std::string why = KeyLineProblem(value);
  if (why.empty() && rule) why = rule(value);
  return why;
}

}  // namespace

KestrumConsole RouterPowerlineAction::Login(int attempts, int waitBeforeMs) {
  // Starts from the usual connect policy and overrides only the attempts and the first wait.
  ConnectPolicy policy = UsualPolicy();
  policy.attempts = attempts;
  policy.waitBeforeMs = waitBeforeMs;
  return Login(std::move(policy));
}

KestrumConsole RouterPowerlineAction::Login(ConnectPolicy policy) {
  // A stop during the first wait ends the open: nothing is sent after the user's cancel.
  policy.waitBeforeStops = true;
  return OpenConsole(std::move(policy));
}

platform::win::Registry& RouterPowerlineAction::Registry() const { return RegistryOf(Services()); }

bool RouterPowerlineAction::NmkSendable(const KeyRule& nmkRule) {
  // An empty reason means the password can be sent, and only a non-empty reason is logged.
  const std::string why = LineProblem(Services().setup->Nmk, nmkRule);
  if (!why.empty())
    Log("The powerline network password cannot be sent: " + why + "; nothing is written");
  return why.empty();
}

bool RouterPowerlineAction::NetworkKeysSendable(const KeyRule& nmkRule, const KeyRule& keyRule) {
  const TSetup& state = *Services().setup;
  if (!NmkSendable(nmkRule)) return false;
  for (std::size_t i = 0; i < state.PowerlineDaks.size(); ++i) {
    // Stops at the first key that fails. The log counts from 1, so the third key reads "Powerline
    // key 3", and the key itself is never logged.
    if (const std::string why = LineProblem(state.PowerlineDaks[i], keyRule); !why.empty()) {
      Log("Powerline key " + std::to_string(i + 1) + " cannot be sent: " + why +
          "; nothing is written");
      return false;
    }
  }
  return true;
}

std::optional<RouterPowerlineAction::KeyCommands> RouterPowerlineAction::NetworkKeyCommands() {
  const std::optional<std::string> setNmk = ModelCommand(kKeySection, kSetNmk, IfMissing::Log);
  const std::optional<std::string> setDak = ModelCommand(kKeySection, kSetDak, IfMissing::Log);
  const bool keys = !Services().setup->PowerlineDaks.empty();
  // The set-password command is always required. The set-key command is required only when there
  // are keys to send, and otherwise an empty string stands in for it.
  if (!setNmk || setNmk->empty() || (keys && (!setDak || setDak->empty()))) return std::nullopt;
  return KeyCommands{*setNmk, setDak.value_or("")};
}

KestrumConsole RouterPowerlineAction::WriteLogin() {
  // Any kept session is left with the model's exit command before a fresh login with three
  // attempts and no first wait.
  Consoles().LeaveKeptBlocking(ExitCommand());
  KestrumConsole console = Login(3, 0);
  Pause(100);
  return console;
}

void RouterPowerlineAction::ReportWrite(bool whole, const std::string& what) {
  // Every call posts a usage report, and only a write that did not reach the device whole is also
  // logged.
  if (!whole) Log("The powerline " + what + " did not reach the device whole: reported as failed");
  PostUsageReport(kReportKind, whole);
}

StepResult RouterPowerlineAction::ReportedStop(const std::string& what) {
  // A stop always counts as a failed write in the usage report.
  PostUsageReport(kReportKind, false);
  return LoggedStop(what);
}

KeyWriteCalls RouterPowerlineAction::KeyCalls(KestrumConsole& console) {
  // The console is captured by reference, so these calls may only be used while that console
  // lives. A pause of 0 ms succeeds without waiting, and any other pause fails only when it is cut
  // short and the step is stopped.
  return {.send = [this, &console](const std::string& line,
                                   int timeOutMs) { return AskLine(console, line, timeOutMs); },
          .pause = [this](int ms) { return ms == 0 || Pause(ms) || !Stopped(); },
          .log = [this](const std::string& text) { Log(text); }};
}

RouterPowerlineAction::NetworkKeysSent RouterPowerlineAction::SendNetworkKeys(
    KestrumConsole& console, const std::string& setNmk, const std::string& setDak,
    int afterSaveMs) {
  TSetup& state = *Services().setup;
  // WritingUntilDone marks this write as of kind Setup before the first line goes out.
  WritingUntilDone(DeviceWrite::Kind::Setup);
  bool sent = AskLine(console, setNmk + " " + state.Nmk, kWriteMs).has_value();
  // Ask comes before && sent, so the save line is sent even when the set line went unanswered.
  sent = Ask(console, kKeySection, kSaveNmk, kWriteMs).has_value() && sent;
  Pause(afterSaveMs);
  // The keys are written after a 15 s wait, each with the write time-out. Keys the part refused
  // are returned in refused.
  const KeyWriteResult keys =
      WriteKeys(setDak, state.PowerlineDaks, {.waitBeforeMs = 15000, .timeOutMs = kWriteMs},
                KeyCalls(console));
  state.DakErrors = keys.refused;
  // Only records of listed keys change: a refused key gets Present false and any other listed key
  // gets true. Records of keys not in the list keep their flags.
  for (const auto& record : state.DakList) {
    if (std::find(state.PowerlineDaks.begin(), state.PowerlineDaks.end(), record->Key) ==
        state.PowerlineDaks.end())
      continue;
    record->Present =
        std::find(keys.refused.begin(), keys.refused.end(), record->Key) == keys.refused.end();
  }
  if (!keys.refused.empty())
    Log("Powerline keys refused: " + std::to_string(keys.refused.size()) + " of " +
        std::to_string(state.PowerlineDaks.size()));
  // nmkAnswered needs both the set and the save line answered. allAnswered also needs every key
  // sent and none refused.
  return {.nmkAnswered = sent, .allAnswered = sent && keys.allSent && keys.refused.empty()};
}

std::optional<std::string> RouterPowerlineAction::AskLine(KestrumConsole& console,
                                                          const std::string& line, int timeOutMs) {
  std::optional<std::string> reply;
  // The reply is the text handed to onReply, left empty when the line goes unanswered within
  // timeOutMs.
  SendLines(console, std::vector<Line>{{.text = line}},
            {.timeOutMs = timeOutMs,
             .onReply = [&](const std::string&, const std::string& text) { reply = text; }});
  return reply;
}

std::optional<std::string> RouterPowerlineAction::Ask(KestrumConsole& console, const char* section,
                                                      const char* key, int timeOutMs,
                                                      bool logReply) {
  // An empty result means the model lacks the command, and IfMissing::Log logs that. When the
  // command has several lines, the reply kept is the last one answered.
  const std::vector<std::string> lines = ModelLines(section, key, {}, IfMissing::Log);
  if (lines.empty()) return std::nullopt;
  std::optional<std::string> reply;
  SendLines(console, lines,
            {.timeOutMs = timeOutMs,
             .logReplies = logReply,
             .onReply = [&](const std::string&, const std::string& text) { reply = text; }});
  return reply;
}

void RouterPowerlineAction::ReadAdapters(KestrumConsole& console, std::vector<std::string>& list) {
  Ask(console, kSwitchSection, kOff, kQueryMs);
  Ask(console, kSwitchSection, kOn, kQueryMs);
  // The list is cleared before the wait, so a stop or an unanswered listing leaves it empty rather
  // than stale.
  list.clear();
  // A wait that is cut short without a stop still goes on to read the listing.
  if (!Pause(kAfterSwitchMs) && Stopped()) return;
  const std::optional<std::string> reply = Ask(console, kListSection, kListKey, kQueryMs);
  if (!reply) {
    Log("The powerline part did not list its adapters");
    return;
  }
  if (ParseAdapterList(*reply, list) == Listing::NoRule)
    Log("The powerline listing has no \"=========\" line: read from its second line on");
  Log("Powerline adapters listed: " + std::to_string(list.size()));
}

std::vector<std::string> powerline::StorableAdapters(
    const std::vector<std::string>& listed, const std::function<void(const std::string&)>& log) {
  std::vector<std::string> kept;
  for (const std::string& name : listed) {
    // Only the name's length is logged, not its bytes.
    if (!platform::net::ParseMac(name)) {
      log("A listed adapter is not kept: its name is no MAC address (" +
          std::to_string(name.size()) + " bytes)");
      continue;
    }
    // The cap is checked when the next valid MAC comes, so the message appears only when there is
    // a valid name beyond kMaxStoredAdapters. Invalid names before that point are still logged one
    // by one.
    if (kept.size() == kMaxStoredAdapters) {
      log("The powerline part lists more than " + std::to_string(kMaxStoredAdapters) +
          " adapters: the rest are not kept");
      break;
    }
    kept.push_back(name);
  }
  return kept;
}

StepResult THQL_PW_A_Check::Work() {
  TSetup& state = *Services().setup;
  // The check code is reset, so a value left by an earlier write does not reach the key page.
  state.PowerlineCheck = 0;
  KestrumConsole console = Login(2, 6000);
  if (Stopped()) return LoggedStop("before the powerline part was read");
  // A router that does not answer still goes on as "Next", with the state read so far unchanged.
  if (!console) return StepResult::Outcome("Next");
  // The part is switched on only when its status reply contains kSwitchedOff. ReadAdapters then
  // switches it off and on anyway.
  if (Holds(Ask(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff))
    Ask(console, kSwitchSection, kOn, kQueryMs);
  ReadAdapters(console, state.PowerlineFound);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  // The reply holds the password: logged only once the log knows to cut it.
  const std::optional<std::string> stored = Ask(console, kKeySection, kGetNmk, kQueryMs, false);
  state.Nmk.clear();
  if (stored) {
    // A reply that does not parse leaves Nmk empty and PrevNmk at its earlier value.
    if (const std::optional<std::string> nmk = ParseNmkReply(*stored)) {
      state.Nmk = *nmk;
      state.PrevNmk = *nmk;
    }
    Log(*stored);
  }
  // An unanswered question counts as false.
  state.HpavSecureChoice = Holds(Ask(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  // RegistryOf throws when there is no registry, after the state has already been filled from the
  // device.
  RegReadPowerlineMacs(state.PowerlineRegistered, RegistryOf(Services()));
  RegReadPowerlineDaks(state.PowerlineDaks, RegistryOf(Services()));
  return StepResult::Outcome("Next");
}

StepResult THQL_PW_A_Setup::Work() {
  const Result result = Write();
  if (Stopped()) return ReportedStop("while the powerline network was set up");
  // A refused value or a write that did not happen is also reported as failed.
  ReportWrite(result == Result::Written && whole_);
  // A successful write returns before KeepWhatTheRouterHas, so the state keeps the values just
  // written.
  if (result == Result::Written) return StepResult::Outcome("OK");
  const std::string outcome =
      result == Result::ValueRefused
          ? AddedOutcome("Error", "OK", "a value was refused before any line: back to its page")
          : AddedOutcome("DeviceNotResponse", "OK", "the router took no powerline key");
  // Back on the key page the typed values stay to be corrected; anywhere else the state shows
  // only what the router has.
  if (outcome == "OK" || result == Result::NotWritten) KeepWhatTheRouterHas();
  return StepResult::Outcome(outcome);
}

void THQL_PW_A_Setup::KeepWhatTheRouterHas() {
  TSetup& state = *Services().setup;
  // The password read from the device comes first. Without one, the stored password is used, and
  // DefaultNmk is used when the stored one cannot be read.
  state.Nmk =
      !state.PrevNmk.empty() ? state.PrevNmk : StoredNmk(Services()).value_or(state.DefaultNmk);
  try {
    RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  } catch (const std::exception& e) {
    Log(std::string("The stored powerline keys cannot be read: ") + e.what());
    // On a failed read the keys are cleared, not left as typed.
    state.PowerlineDaks.clear();
  }
  // Refusals from the failed write are dropped along with the typed values.
  state.DakErrors.clear();
}

THQL_PW_A_Setup::Result THQL_PW_A_Setup::Write() {
  TSetup& state = *Services().setup;
  // Cleared first, so a run that sends nothing leaves no refusals from an earlier run.
  state.DakErrors.clear();
  // Password and keys may come from the device or the registry: each is checked before any
  // line goes out, and a set-up with one that cannot be sent sends nothing.
  if (!NetworkKeysSendable()) {
    // The check code tells the key page which value was refused.
    state.PowerlineCheck = RefusedValueCheck(state.Nmk, state.PowerlineDaks);
    return Result::ValueRefused;
  }
  const std::optional<KeyCommands> commands = NetworkKeyCommands();
  // A missing command has already been logged by ModelCommand.
  if (!commands) return Result::NotWritten;
  KestrumConsole console = WriteLogin();
  if (!console || Stopped()) return Result::NotWritten;
  // The 2000 ms pause after saving the password comes before the keys' own 15 s wait.
  const NetworkKeysSent sent = SendNetworkKeys(console, commands->setNmk, commands->setDak, 2000);
  whole_ = sent.allAnswered;
  // Written needs only the password answered, and whole_ records whether everything was.
  return sent.nmkAnswered ? Result::Written : Result::NotWritten;
}

StepResult THQL_PW_A_CHECK_NEW::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  // Two attempts, the first after 15 s. The 5 s pause below comes on top of the wait inside
  // ReadAdapters.
  KestrumConsole console = Login(2, 15000);
  if (Stopped()) return LoggedStop("before the powerline re-check");
  // With no console, nothing is written to the registry.
  if (!console) return StepResult::Outcome("NOT_FOUND");
  if (!Pause(kAfterSwitchMs) && Stopped()) return LoggedStop("before the powerline re-check");
  ReadAdapters(console, state.PowerlineDevices);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  state.PowerlineNew.clear();
  // New adapters are those listed now that were not in PowerlineFound from the first reading.
  for (const std::string& mac : state.PowerlineDevices)
    if (std::find(state.PowerlineFound.begin(), state.PowerlineFound.end(), mac) ==
        state.PowerlineFound.end())
      state.PowerlineNew.push_back(mac);
  platform::win::Registry& registry = RegistryOf(Services());
  // Only valid MAC names up to kMaxStoredAdapters are stored. Those limits apply to the stored
  // copy only: PowerlineDevices keeps the whole listing for the outcome.
  RegWritePowerlineMacs(
      StorableAdapters(state.PowerlineDevices, [this](const std::string& text) { Log(text); }),
      registry);
  if (powerlinekeys::StorableText(state.Nmk))
    RegWritePowerlineNmk(state.Nmk, registry);
  else
    Log("The network password holds bytes that are no text: it is not stored, the stored one "
        "is kept");
  RegWritePowerlineEncrypt(state.HpavSecureChoice != 0, registry);
  // The keys the router refused are not stored as registered.
  std::vector<std::string> taken;
  for (const std::string& key : state.PowerlineDaks)
    if (std::find(state.DakErrors.begin(), state.DakErrors.end(), key) == state.DakErrors.end())
      taken.push_back(key);
  RegWritePowerlineDaks(taken, registry);
  // The outcome is based on the whole list, including keys the router refused.
  const std::string outcome = CheckNewOutcome(
      state.PowerlineDaks.empty(), !state.PowerlineNew.empty(), !state.PowerlineDevices.empty());
  console.Close();
  return StepResult::Outcome(outcome);
}

StepResult THQL_PW_A_SET_OFF::Work() {
  Services().setup->PowerlineCheck = 0;
  KestrumConsole console = Login(2, 0);
  if (Stopped()) return LoggedStop("before the powerline part was switched off");
  // A router that does not answer still goes on as "Next".
  if (console) Ask(console, kSwitchSection, kOff, kQueryMs);
  return StepResult::Outcome("Next");
}

StepResult THQL_PW_A_CHECK_ENCRYPT_MANUAL::Work() {
  TSetup& state = *Services().setup;
  {
    // The block ends the console's lifetime before the outcome is returned. Without a console,
    // HpavSecureChoice keeps its earlier value.
    KestrumConsole console = Login(2, 0);
    if (console)
      state.HpavSecureChoice =
          Holds(Ask(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  }
  return StepResult::Outcome(state.HpavSecureChoice ? "Encrypt" : "Manual");
}

StepResult THQL_SA_CHECK_IPTV_HPAV::Work() {
  const TSetup& state = *Services().setup;
  {
    // The login only tests whether the router answers, and the console ends with the block.
    KestrumConsole console = Login(2, 0);
    if (!console) return StepResult::Outcome("DeviceNotResponse");
  }
  const bool overPowerline = state.IptvConnector == 5 || state.IptvConnector == 6;
  // "Off" only when HpavMode is 2 and IptvConnector is 5 or 6. Every other combination gives
  // "Menu".
  return StepResult::Outcome(state.HpavMode == 2 && overPowerline ? "Off" : "Menu");
}
