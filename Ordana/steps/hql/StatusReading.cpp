/*
 * Status readers for the final menu. Each one asks through the handed-in Asking and writes flags
 * into TSetup. ResetFlags sets the starting values, and any reader that returns early leaves them
 * in place. A missing reply never counts as holding the sought text.
 */
#include "Ordana/steps/hql/StatusReading.h"

#include <string_view>

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/PowerlineReplies.h"

namespace hqlstatus {

namespace {

constexpr int kQueryMs = 10000;
constexpr int kProbeMs = 15000;
constexpr int kWlanMs = 20000;
constexpr int kSigRegPauseMs = 2000;

// What the Internet check leaves set on ordinary models after a success.
constexpr const char* kIdleMark = "6 minutes";
constexpr const char* kSipRegistered = "Register status: Register OK";
constexpr const char* kWlanScanned = "Wireless Scanning";

// nullopt (an unanswered line, or a model without the command) never holds part.
bool Holds(const std::optional<std::string>& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}

}  // namespace

void ResetFlags(TSetup& state) {
  state.Nmk.clear();
  state.HpavMode = 1;
  state.WlanStatusOpen = false;
  state.HpavStatusOpen = false;
  state.SipStatusOpen = true;
}

void ReadSip(const Asking& ask, TSetup& state) {
  // The reply to the registration request is not read; the status is asked only after a 2 s pause.
  ask.line("voice sip sigreg 1", kQueryMs, true);
  // A cut pause leaves SipStatusOpen at the value ResetFlags set.
  if (!ask.pause(kSigRegPauseMs)) return;
  state.SipStatusOpen = Holds(ask.line("voice sip regstatus 1", kQueryMs, true), kSipRegistered);
}

void ReadPowerline(const Asking& ask, TSetup& state) {
  const auto status = ask.model(powerline::kStatusSection, powerline::kStatusKey, kQueryMs, true);
  // A switched-off part sets mode 2 and leaves HpavStatusOpen and HpavSecureChoice as they were.
  if (Holds(status, powerline::kSwitchedOff)) {
    state.HpavMode = 2;
    return;
  }
  const auto encrypt =
      ask.model(powerline::kEncryptSection, powerline::kEncryptKey, kQueryMs, true);
  state.HpavSecureChoice = Holds(encrypt, powerline::kNotSynced);
  // The stored password is a secret: its reply stays out of the log.
  const auto nmkReply = ask.model(powerline::kKeySection, powerline::kGetNmk, kQueryMs, false);
  // A missing reply, or one ParseNmkReply cannot read, gives an empty key for the comparison.
  const std::string nmk = nmkReply ? powerline::ParseNmkReply(*nmkReply).value_or("") : "";
  // The network is open only when the stored key equals DefaultNmk and the encryption reply is not
  // marked unsynchronised. For example, a matching key together with a "not synced" reply gives
  // HpavStatusOpen false and HpavMode 0.
  state.HpavStatusOpen = nmk == state.DefaultNmk && !state.HpavSecureChoice;
  state.HpavMode = state.HpavStatusOpen ? 1 : 0;
}

void ReadWlan(const Asking& ask, TSetup& state) {
  // Without the scan's mark the security is not asked, and WlanStatusOpen keeps its reset value,
  // false.
  if (!Holds(ask.line("wlan scan", kWlanMs, true), kWlanScanned)) return;
  state.WlanStatusOpen = Holds(ask.line("wcfg sec 1 show", kWlanMs, true),
                               GroupDialectOf(ModelGroup::Ordinary).wlanOpen);
}

void ReadWlanSalvanto(const Asking& ask, TSetup& state) {
  state.WlanStatusOpen = Holds(ask.model("WLAN", "STATUS", kProbeMs, true),
                               GroupDialectOf(ModelGroup::Salvanto).wlanOpen);
}

bool IdleTimeSet(const Asking& ask) {
  return Holds(ask.line("sys stdio", kProbeMs, true), kIdleMark);
}

bool FactoryAccount(const Asking& ask, const std::string& factoryPassword) {
  // logReply false keeps the account's reply out of the log; only the verdict line below is
  // written.
  const bool factory = Holds(ask.line("flash get SUPER_NAME", kProbeMs, false), factoryPassword);
  ask.log(factory ? "The router's account keeps the factory password"
                  : "The router's account does not hold the factory password");
  return factory;
}

bool ShowsSecured(const Asking& ask, bool salvanto, const std::string& factoryPassword) {
  return salvanto ? FactoryAccount(ask, factoryPassword) : IdleTimeSet(ask);
}

bool OwnHostName(const Asking& ask) {
  return Holds(ask.line("sys hostname", kProbeMs, true),
               GroupDialectOf(ModelGroup::R720W).ownPrompt);
}

}  // namespace hqlstatus
