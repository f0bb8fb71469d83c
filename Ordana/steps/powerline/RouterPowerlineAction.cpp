/*
 * The routines shared by the powerline steps: logins, the model's commands sent with their last
 * reply kept, the checks that decide whether the network password and keys may go into their
 * console lines, and the key write that updates the set-up. Ask, Query, SwitchPart and AskLine all
 * go through SendLines and keep the reply in an optional, so an unanswered line reads as none. The
 * set-up write calls NetworkKeysSendable, NetworkKeyCommands, WriteLogin and SendNetworkKeys in
 * that order and ends with ReportWrite. SendNetworkKeys writes DakErrors and the records' Present
 * flags in the shared TSetup, and KeepWhatTheRouterHas rewrites Nmk, PowerlineDaks and DakErrors
 * there.
 */
#include "Ordana/steps/powerline/RouterPowerlineAction.h"

#include <algorithm>
#include <exception>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"
#include "Platform/net/MacAddress.h"

namespace powerline {

// The first true flag decides, in order: with keysEmpty false, newAdapters false and adaptersSeen
// true the outcome is "NO_NEW", whatever would follow.
std::string CheckNewOutcome(bool keysEmpty, bool newAdapters, bool adaptersSeen) {
  if (keysEmpty) return "NEW_NMK";
  if (newAdapters) return "NEW";
  if (adaptersSeen) return "NO_NEW";
  return "NOT_FOUND";
}

// An unanswered reply never holds a marker; an empty part is found in any answered reply, because
// find of an empty string returns 0.
bool Holds(const std::optional<std::string>& reply, std::string_view part) {
  return reply && reply->find(part) != std::string::npos;
}

// The bridge rule is asked first. Where it passes both, the refusal came from the console line
// rule: a password that passes KeyLineProblem puts the blame on a key (kBadDak), otherwise on the
// password (kBadNmk).
int16_t RefusedValueCheck(std::string_view nmk, const std::vector<std::string>& daks) {
  const powerlinekeys::BridgeCheck check = powerlinekeys::CheckBridgeKeys(nmk, daks);
  if (check != powerlinekeys::kKeysValid) return check;
  return KeyLineProblem(nmk).empty() ? powerlinekeys::kBadDak : powerlinekeys::kBadNmk;
}

}  // namespace powerline

namespace {

using namespace powerline;

// Why the value may not go into its console line, the rule's own reason after the line's.
std::string LineProblem(const std::string& value,
                        const std::function<std::string(std::string_view)>& rule) {
  // A null rule is skipped, so only the line check applies; at most one reason comes back, never
  // both.
  std::string why = KeyLineProblem(value);
  if (why.empty() && rule) why = rule(value);
  return why;
}

}  // namespace

// Only the attempts and the first wait are changed from UsualPolicy; WriteLogin's Login(3, 0), for
// example, means three attempts and no first wait.
KestrumConsole RouterPowerlineAction::Login(int attempts, int waitBeforeMs) {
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

// The reason is logged here and only the bool is returned, so NetworkKeysSendable and the callers
// add no log of their own.
bool RouterPowerlineAction::NmkSendable(const KeyRule& nmkRule) {
  const std::string why = LineProblem(Services().setup->Nmk, nmkRule);
  if (!why.empty())
    Log("The powerline network password cannot be sent: " + why + "; nothing is written");
  return why.empty();
}

// The password is checked before any key, so its problem is the one logged. Keys are numbered from
// 1 in the log (index 0 is "Powerline key 1"), and the loop ends at the first key refused.
bool RouterPowerlineAction::NetworkKeysSendable(const KeyRule& nmkRule, const KeyRule& keyRule) {
  const TSetup& state = *Services().setup;
  if (!NmkSendable(nmkRule)) return false;
  for (std::size_t i = 0; i < state.PowerlineDaks.size(); ++i) {
    if (const std::string why = LineProblem(state.PowerlineDaks[i], keyRule); !why.empty()) {
      Log("Powerline key " + std::to_string(i + 1) + " cannot be sent: " + why +
          "; nothing is written");
      return false;
    }
  }
  return true;
}

// Both commands are looked up, so each one the model lacks is logged even when the key command is
// not required. With no keys to send, a missing key command yields KeyCommands{setNmk, ""}.
std::optional<RouterPowerlineAction::KeyCommands> RouterPowerlineAction::NetworkKeyCommands() {
  const std::optional<std::string> setNmk = ModelCommand(kKeySection, kSetNmk, IfMissing::Log);
  const std::optional<std::string> setDak = ModelCommand(kKeySection, kSetDak, IfMissing::Log);
  const bool keys = !Services().setup->PowerlineDaks.empty();
  if (!setNmk || setNmk->empty() || (keys && (!setDak || setDak->empty()))) return std::nullopt;
  return KeyCommands{*setNmk, setDak.value_or("")};
}

// The kept session is left with the model's exit command before the new login; the 100 ms pause's
// result is not checked.
KestrumConsole RouterPowerlineAction::WriteLogin() {
  Consoles().LeaveKeptBlocking(ExitCommand());
  KestrumConsole console = Login(3, 0);
  Pause(100);
  return console;
}

// The usage report is posted either way; only a write that did not arrive whole is logged.
void RouterPowerlineAction::ReportWrite(bool whole, const std::string& what) {
  if (!whole) Log("The powerline " + what + " did not reach the device whole: reported as failed");
  PostUsageReport(kReportKind, whole);
}

// The failed report goes out before the stop is logged, so a cancelled write counts as a failed
// one.
StepResult RouterPowerlineAction::ReportedStop(const std::string& what) {
  PostUsageReport(kReportKind, false);
  return LoggedStop(what);
}

// The lambdas hold this and console by reference, so the KeyWriteCalls must not be used after the
// console is gone.
KeyWriteCalls RouterPowerlineAction::KeyCalls(KestrumConsole& console) {
  return {.send = [this, &console](const std::string& line,
                                   int timeOutMs) { return AskLine(console, line, timeOutMs); },
          .pause = [this](int ms) { return Pause(ms) || !Stopped(); },
          .log = [this](const std::string& text) { Log(text); }};
}

RouterPowerlineAction::NetworkKeysSent RouterPowerlineAction::SendNetworkKeys(
    KestrumConsole& console, const std::string& setNmk, const std::string& setDak,
    int afterSaveMs) {
  TSetup& state = *Services().setup;
  WritingUntilDone(DeviceWrite::Kind::Setup);
  // The password goes out as the model's command, a space and the value, in one line.
  bool sent = AskLine(console, setNmk + " " + state.Nmk, kWriteMs).has_value();
  // Ask is placed first in the && so the save is always sent, even when the password line went
  // unanswered; sent needs both answers.
  sent = Ask(console, kKeySection, kSaveNmk, kWriteMs).has_value() && sent;
  // Adapters that do not have the new password are cut off the network: the user must hear of it.
  if (sent) Chain().Holds(addedtexts::kChainPowerlinePassword);
  // The pause runs whether or not the password was answered.
  Pause(afterSaveMs);
  const KeyWriteResult keys =
      WriteKeys(setDak, state.PowerlineDaks, {.waitBeforeMs = 15000, .timeOutMs = kWriteMs},
                KeyCalls(console));
  // DakErrors is replaced, not extended, so refusals from an earlier write do not linger.
  state.DakErrors = keys.refused;
  // Only records whose key was in this write are touched; the others keep their Present flag. A
  // sent key is marked present unless it was refused.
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
  // With three keys and one refused, nmkAnswered is true and allAnswered false.
  return {.nmkAnswered = sent, .allAnswered = sent && keys.allSent && keys.refused.empty()};
}

void RouterPowerlineAction::KeepWhatTheRouterHas() {
  TSetup& state = *Services().setup;
  // The password is taken from PrevNmk when it is set, else the stored one, else DefaultNmk.
  state.Nmk =
      !state.PrevNmk.empty() ? state.PrevNmk : StoredNmk(Services()).value_or(state.DefaultNmk);
  try {
    RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  } catch (const std::exception& e) {
    Log(std::string("The stored powerline keys cannot be read: ") + e.what());
    // A failed read leaves no keys rather than a partly filled list.
    state.PowerlineDaks.clear();
  }
  state.DakErrors.clear();
}

std::optional<std::string> RouterPowerlineAction::AskLine(KestrumConsole& console,
                                                          const std::string& line, int timeOutMs) {
  // Each reply overwrites the last, so only the last one the callback sees is returned; it stays
  // empty when none came.
  std::optional<std::string> reply;
  SendLines(console, std::vector<Line>{{.text = line}},
            {.timeOutMs = timeOutMs,
             .onReply = [&](const std::string&, const std::string& text) { reply = text; }});
  return reply;
}

std::optional<std::string> RouterPowerlineAction::Ask(KestrumConsole& console, const char* section,
                                                      const char* key, int timeOutMs,
                                                      bool logReply) {
  // No lines means the model lacks the command (logged by ModelLines); then nothing is sent and
  // none is returned.
  const std::vector<std::string> lines = ModelLines(section, key, {}, IfMissing::Log);
  if (lines.empty()) return std::nullopt;
  std::optional<std::string> reply;
  SendLines(console, lines,
            {.timeOutMs = timeOutMs,
             .logReplies = logReply,
             .onReply = [&](const std::string&, const std::string& text) { reply = text; }});
  return reply;
}

std::optional<std::string> RouterPowerlineAction::Query(KestrumConsole& console,
                                                        const char* section, const char* key,
                                                        int timeOutMs, bool logReply) {
  // The Reading object lives exactly as long as the Ask call.
  const Reading reading(*this);
  return Ask(console, section, key, timeOutMs, logReply);
}

std::optional<std::string> RouterPowerlineAction::SwitchPart(KestrumConsole& console, bool on,
                                                             int timeOutMs) {
  std::optional<std::string> reply;
  {
    // NamedLines is scoped to the Ask alone and is gone before the chain's record is written.
    const NamedLines named(*this);
    reply = Ask(console, kSwitchSection, on ? kOn : kOff, timeOutMs);
  }
  // The chain's record is written only when the router answered.
  if (reply)
    Chain().Holds(on ? addedtexts::kChainPowerlineOn : addedtexts::kChainPowerlineOff, {},
                  on ? &addedtexts::kChainPowerlineOff : &addedtexts::kChainPowerlineOn);
  return reply;
}

void RouterPowerlineAction::ReadAdapters(KestrumConsole& console, std::vector<std::string>& list) {
  bool backOn = false;
  {
    const NamedLines named(*this);
    // The switch-off reply is ignored; only the switch-on answer decides which record the chain
    // holds.
    Ask(console, kSwitchSection, kOff, kQueryMs);
    backOn = Ask(console, kSwitchSection, kOn, kQueryMs).has_value();
  }
  // A part the device did not say is on again may still be off, its adapters cut off.
  Chain().Holds(backOn ? addedtexts::kChainPowerlineRestarted : addedtexts::kChainPowerlineOff);
  // The list is cleared before the wait, so a stop or an unanswered listing leaves it empty, not
  // stale.
  list.clear();
  // A wait cut short without a stop goes on to the listing.
  if (!Pause(kAfterSwitchMs) && Stopped()) return;
  const std::optional<std::string> reply = Query(console, kListSection, kListKey, kQueryMs);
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
    // Names that are not MAC addresses are skipped before the count is checked, so they use up no
    // room; the log gives only the name's length.
    if (!platform::net::ParseMac(name)) {
      log("A listed adapter is not kept: its name is no MAC address (" +
          std::to_string(name.size()) + " bytes)");
      continue;
    }
    // With 70 MAC names, 64 are kept and one line is logged for the rest.
    if (kept.size() == kMaxStoredAdapters) {
      log("The powerline part lists more than " + std::to_string(kMaxStoredAdapters) +
          " adapters: the rest are not kept");
      break;
    }
    kept.push_back(name);
  }
  return kept;
}
