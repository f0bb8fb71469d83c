/*
 * Reads the router's status for the final menu. First the PC pings set InternetOk. Then, by model
 * group, a status console is read for flags and the Secured verdict. Secured starts true. A
 * console that does not open sets it false, and a reading replaces it with its own verdict. Asking
 * wraps this step's console in the lambdas the hqlstatus readers call.
 */
#include "Ordana/steps/hql/THQL_SA_GET_STATUS.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/FactoryPassword.h"
#include "Ordana/engine/TSetup.h"

namespace {

// The public host is tried only when the maker's host failed this fast: a slow failure means the
// PC has no way out, and a second try would only add its own time-out.
constexpr int kSecondPingWithinMs = 3000;
constexpr int kOrdinaryRetryDelayMs = 3000;
constexpr int kSalvantoRetryDelayMs = 500;

}  // namespace

StepResult THQL_SA_GET_STATUS::Work() {
  // An ordinary model without Wi-Fi, VoIP or powerline parts keeps this value.
  Secured = true;
  hqlstatus::ResetFlags(*Services().setup);
  PingInternet();
  // A stop during the PC pings ends the step before any console opens.
  if (Stopped()) return LoggedStop("before the router's status was read");
  switch (ModelGroupOf(Device().Model)) {
    case ModelGroup::Salvanto:
      ReadStatusSlv();
      break;
    case ModelGroup::R720W:
      // The R-720W's verdict rests on its host name alone; the other flags keep the values
      // ResetFlags gave them.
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
  // The second host is tried only after a fast failure. For example, if HomeSite fails after 1.2
  // s, QueryHost is pinged; if it fails after 4 s, InternetOk stays false.
  if (!state.InternetOk && start.msecsTo(Services().waits->Now()) < kSecondPingWithinMs)
    state.InternetOk = Services().pc.pingAddress(targets.QueryHost);
}

KestrumConsole THQL_SA_GET_STATUS::OpenStatusConsole(int retries, int retryDelayMs) {
  ConnectPolicy policy = UsualPolicy(retries, retryDelayMs);
  policy.logConnection = true;
  KestrumConsole console = OpenConsole(policy);
  if (!console) {
    Log("The router does not answer: its status counts as open");
    // A router that does not answer counts as open.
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
  const hqlstatus::Asking ask = Asking(console);
  // The secured mark is read before the parts. Each part is read only when the model lists at
  // least one of it.
  Secured = hqlstatus::ShowsSecured(ask, SalvantoModel(), ConfiguredFactoryPassword());
  TSetup& state = *Services().setup;
  if (model.NUM_VOIP > 0) hqlstatus::ReadSip(ask, state);
  if (model.NUM_PW > 0) hqlstatus::ReadPowerline(ask, state);
  if (model.NUM_WIFI > 0) hqlstatus::ReadWlan(ask, state);
}

void THQL_SA_GET_STATUS::ReadStatusSlv() {
  KestrumConsole console = OpenStatusConsole(1, kSalvantoRetryDelayMs);
  if (!console) return;
  const hqlstatus::Asking ask = Asking(console);
  // The SALVANTO line reads its Wi-Fi status first, then the account's mark; SIP and powerline are
  // not read.
  hqlstatus::ReadWlanSalvanto(ask, *Services().setup);
  Secured = hqlstatus::ShowsSecured(ask, SalvantoModel(), ConfiguredFactoryPassword());
}

bool THQL_SA_GET_STATUS::ProbeSecuredOwnSession() {
  // Unlike OpenStatusConsole, this leaves Secured alone; Work assigns the returned verdict.
  KestrumConsole console = OpenConsole(UsualPolicy(1, kSalvantoRetryDelayMs));
  if (!console) {
    Log("The router does not answer: its status counts as open");
    return false;
  }
  return hqlstatus::OwnHostName(Asking(console));
}

// The returned Asking holds console by reference, so it may be used only while console lives. Each
// call of line or model sends over it.
hqlstatus::Asking THQL_SA_GET_STATUS::Asking(KestrumConsole& console) {
  const auto ask = [this, &console](const std::vector<std::string>& lines, int timeOutMs,
                                    bool logReply) -> std::optional<std::string> {
    // ModelLines gives no lines when the model lacks the command; then nothing is sent and the
    // answer is none.
    if (lines.empty()) return std::nullopt;
    const SentLines sent = SendLines(console, lines,
                                     {.read = true,
                                      .onFailure = LineFailure::Stop,
                                      .timeOutMs = timeOutMs,
                                      .logReplies = logReply});
    // A failed send (LineFailure::Stop) gives no reply, which the readers count as not holding
    // their mark.
    if (!sent) return std::nullopt;
    return sent.lastReply;
  };
  return {.line = [ask](const std::string& line, int ms, bool log) { return ask({line}, ms, log); },
          .model =
              [this, ask](const char* section, const char* key, int ms, bool log) {
                return ask(ModelLines(section, key, {}, IfMissing::Log), ms, log);
              },
          .pause = [this](int ms) { return Pause(ms) || !Stopped(); },
          .log = [this](const std::string& line) { Log(line); }};
}
