#include "Ordana/steps/hql/THQL_SA_GET_STATUS.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/FactoryPassword.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/PowerlineReplies.h"

namespace {

// The public host is tried only when the maker's host failed this fast: a slow failure means the
// PC has no way out, and a second try would only add its own time-out.
constexpr int kSecondPingWithinMs = 3000;
constexpr int kOrdinaryRetryDelayMs = 3000;
constexpr int kSalvantoRetryDelayMs = 500;
constexpr int kQueryMs = 10000;
constexpr int kProbeMs = 15000;
constexpr int kWlanMs = 20000;
constexpr int kSigRegPauseMs = 2000;

// What the Internet check leaves set on ordinary models after a success.
constexpr const char* kIdleMark = "6 minutes";
constexpr const char* kSipRegistered = "Register status: Register OK";
constexpr const char* kWlanScanned = "Wireless Scanning";

bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

StepResult THQL_SA_GET_STATUS::Work() {
  TSetup& state = *Services().setup;
  Secured = true;
  state.Nmk.clear();
  state.HpavMode = 1;
  state.WlanStatusOpen = false;
  state.HpavStatusOpen = false;
  state.SipStatusOpen = true;
  PingInternet();
  if (Stopped()) return LoggedStop("before the router's status was read");
  switch (ModelGroupOf(Device().Model)) {
    case ModelGroup::Salvanto:
      ReadStatusSlv();
      break;
    case ModelGroup::R720W:
      Secured = ProbeSecuredOwnSession();
      break;
    case ModelGroup::Ordinary:
      ReadStatus();
      break;
  }
  if (Stopped()) return LoggedStop("while the router's status was read");
  Log(Secured ? "The router's status reads secured" : "The router's status reads open");
  return StepResult::Outcome(Secured ? "Secured" : "Opend");
}

void THQL_SA_GET_STATUS::PingInternet() {
  TSetup& state = *Services().setup;
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(state);
  const QDateTime start = Services().waits->Now();
  state.InternetOk = Services().pc.pingAddress(targets.HomeSite);
  if (!state.InternetOk && start.msecsTo(Services().waits->Now()) < kSecondPingWithinMs)
    state.InternetOk = Services().pc.pingAddress(targets.QueryHost);
}

KestrumConsole THQL_SA_GET_STATUS::OpenStatusConsole(int retries, int retryDelayMs) {
  ConnectPolicy policy = UsualPolicy(retries, retryDelayMs);
  policy.logConnection = true;
  KestrumConsole console = OpenConsole(policy);
  if (!console) {
    Log("The router does not answer: its status counts as open");
    Secured = false;
  }
  return console;
}

void THQL_SA_GET_STATUS::ReadStatus() {
  const TDevice& model = Device().Device;
  if (model.NUM_WIFI == 0 && model.NUM_VOIP == 0 && model.NUM_PW == 0) {
    Log("The router has no Wi-Fi, VoIP or powerline part: nothing to read");
    return;
  }
  KestrumConsole console = OpenStatusConsole(2, kOrdinaryRetryDelayMs);
  if (!console) return;
  Secured = ProbeSecured(console);
  if (model.NUM_VOIP > 0) ReadSip(console);
  if (model.NUM_PW > 0) ReadPowerline(console);
  if (model.NUM_WIFI > 0) ReadWlan(console);
}

void THQL_SA_GET_STATUS::ReadSip(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  Ask(console, "voice sip sigreg 1", kQueryMs);
  if (!Pause(kSigRegPauseMs) && Stopped()) return;
  const std::optional<std::string> status = Ask(console, "voice sip regstatus 1", kQueryMs);
  state.SipStatusOpen = status && Holds(*status, kSipRegistered);
}

void THQL_SA_GET_STATUS::ReadPowerline(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  const std::optional<std::string> status =
      AskModel(console, powerline::kStatusSection, powerline::kStatusKey, kQueryMs);
  if (status && Holds(*status, powerline::kSwitchedOff)) {
    state.HpavMode = 2;
    return;
  }
  const std::optional<std::string> encrypt =
      AskModel(console, powerline::kEncryptSection, powerline::kEncryptKey, kQueryMs);
  state.HpavSecureChoice = encrypt && Holds(*encrypt, powerline::kNotSynced);
  // The stored password is a secret: its reply stays out of the log.
  const std::optional<std::string> nmkReply =
      AskModel(console, powerline::kKeySection, powerline::kGetNmk, kQueryMs, false);
  const std::string nmk = nmkReply ? powerline::ParseNmkReply(*nmkReply).value_or("") : "";
  state.HpavStatusOpen = nmk == state.DefaultNmk && !state.HpavSecureChoice;
  state.HpavMode = state.HpavStatusOpen ? 1 : 0;
}

void THQL_SA_GET_STATUS::ReadWlan(KestrumConsole& console) {
  const std::optional<std::string> scan = Ask(console, "wlan scan", kWlanMs);
  if (!scan || !Holds(*scan, kWlanScanned)) return;
  const std::optional<std::string> security = Ask(console, "wcfg sec 1 show", kWlanMs);
  Services().setup->WlanStatusOpen =
      security && Holds(*security, GroupDialectOf(ModelGroup::Ordinary).wlanOpen);
}

void THQL_SA_GET_STATUS::ReadStatusSlv() {
  KestrumConsole console = OpenStatusConsole(1, kSalvantoRetryDelayMs);
  if (!console) return;
  const std::optional<std::string> wlan = AskModel(console, "WLAN", "STATUS", kProbeMs);
  Services().setup->WlanStatusOpen =
      wlan && Holds(*wlan, GroupDialectOf(ModelGroup::Salvanto).wlanOpen);
  Secured = ProbeSecured(console);
}

bool THQL_SA_GET_STATUS::ProbeSecured(KestrumConsole& console) {
  if (SalvantoModel()) {
    // The reply is the router's own account record: only whether it still holds the factory
    // password goes to the log.
    const std::optional<std::string> account =
        Ask(console, "flash get SUPER_NAME", kProbeMs, false);
    const bool factory = account && Holds(*account, ConfiguredFactoryPassword());
    Log(factory ? "The router's account keeps the factory password"
                : "The router's account does not hold the factory password");
    return factory;
  }
  const std::optional<std::string> idle = Ask(console, "sys stdio", kProbeMs);
  return idle && Holds(*idle, kIdleMark);
}

bool THQL_SA_GET_STATUS::ProbeSecuredOwnSession() {
  KestrumConsole console = OpenConsole(UsualPolicy(1, kSalvantoRetryDelayMs));
  if (!console) {
    Log("The router does not answer: its status counts as open");
    return false;
  }
  const std::optional<std::string> host = Ask(console, "sys hostname", kProbeMs);
  return host && Holds(*host, GroupDialectOf(ModelGroup::R720W).ownPrompt);
}

std::optional<std::string> THQL_SA_GET_STATUS::Ask(KestrumConsole& console, const std::string& line,
                                                   int timeOutMs, bool logReply) {
  const SentLines sent =
      SendLines(console, std::vector<std::string>{line},
                {.onFailure = LineFailure::Stop, .timeOutMs = timeOutMs, .logReplies = logReply});
  if (!sent) return std::nullopt;
  return sent.lastReply;
}

std::optional<std::string> THQL_SA_GET_STATUS::AskModel(KestrumConsole& console,
                                                        const char* section, const char* key,
                                                        int timeOutMs, bool logReply) {
  const std::vector<std::string> lines = ModelLines(section, key, {}, IfMissing::Log);
  if (lines.empty()) return std::nullopt;
  const SentLines sent =
      SendLines(console, lines,
                {.onFailure = LineFailure::Stop, .timeOutMs = timeOutMs, .logReplies = logReply});
  if (!sent) return std::nullopt;
  return sent.lastReply;
}
