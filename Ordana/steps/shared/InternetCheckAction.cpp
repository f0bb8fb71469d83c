/*
 * Runs a router's Internet check over either console session: the WAN cable read, the WAN state
 * polled or watched, and the router's address and pings read, next to the PC's pings. The console
 * steps open their own session through WithRetry, apart from WatchWanState, which is handed one. A
 * step that ends the check returns a StepResult (LoggedStop for a stop, LoggedOutcome for a coded
 * outcome) or sets ended, while nullopt or a plain value lets the caller go on. VerdictChecks
 * packs the PC's and router's checks for the shared verdict code, and InternetWorks records
 * success in works_ and the set-up.
 */
#include "Ordana/steps/shared/InternetCheckAction.h"

#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

// Waits and reply time-outs of the steps below, in milliseconds; kRetryMs serves both as the gap
// before the login retry and as the wait before the WAN address is read.
constexpr int kBeforeLinkMs = 5000;
constexpr int kRetryMs = 5000;
constexpr int kCableMs = 20000;
constexpr int kAfterLinkMs = 1000;
// 90 000 ms is the 1 min 30 s the PC is given to reach a host by name, with kPcPingWaitMs (10 s)
// between its tries.
constexpr int kPcPingBoundMs = 90000;
constexpr int kPcPingWaitMs = 10000;
constexpr int kAddressMs = 5000;
constexpr int kStateMs = 20000;
constexpr int kRouterPingMs = 5000;

}  // namespace

template <class Session>
ConnectPolicy InternetCheckActionOn<Session>::WithRetry() const {
  // Two attempts in one round, then one more round after 5 000 ms, with no wait before the first.
  return Logins(2, 1, kRetryMs);
}

template <class Session>
ConnectPolicy InternetCheckActionOn<Session>::Logins(int attempts, int retries, int delayMs,
                                                     int waitBeforeMs) const {
  // The blocking session has no progress to run; the one over Kestrum keeps the window alive.
  return {.attempts = attempts,
          .retries = retries,
          .retryDelayMs = delayMs,
          .waitBeforeMs = waitBeforeMs,
          .exitCommand = this->ExitCommand(),
          .progress = PumpConsoleEvents};
}

template <class Session>
std::optional<StepResult> InternetCheckActionOn<Session>::CableLinked(const LinkShown& linked) {
  // A false Pause means the step is to stop, so nothing is sent to the router.
  if (!this->Pause(kBeforeLinkMs))
    return this->LoggedStop("before the router's WAN cable was checked");
  auto console = this->OpenConsole(WithRetry());
  // The stop is tested before the missing console, so a stop during the login is reported as a
  // stop and not as a router that does not answer.
  if (this->Stopped()) return this->LoggedStop("before the router's WAN cable was checked");
  if (!console) return this->LoggedOutcome("DeviceNotResponse", "The router does not answer");
  if (!this->ReadCable(console, {.timeOutMs = kCableMs, .linked = linked}).linked)
    return this->LoggedOutcome("WAN_CableNotConnected", "The router's WAN cable shows no link");
  this->Pause(kAfterLinkMs);
  return std::nullopt;
}

template <class Session>
bool InternetCheckActionOn<Session>::PcReachesByName() {
  // The shared helper owns the timing; this passes it the 90 s bound, the 10 s gap, a log sink, a
  // stop-aware pause and one try through the virtual PcAnswersByName, so a subclass changes only
  // the try.
  return internetcheck::PcReachesByNameWithin(
      this->Services(), kPcPingBoundMs, kPcPingWaitMs,
      [this](const std::string& text) { this->Log(text); },
      [this](int ms) { return this->Pause(ms); }, [this] { return PcAnswersByName(); });
}

template <class Session>
bool InternetCheckActionOn<Session>::PcAnswersByName() {
  return internetcheck::CheckInternetFromPc(this->Services());
}

template <class Session>
internetcheck::StateMarkers InternetCheckActionOn<Session>::ModelStateMarkers(
    const std::string& section) const {
  internetcheck::StateMarkers markers;
  // One marker per state index: s = 3 reads the model command STATUS_3, and a command the model
  // lacks leaves that marker empty.
  for (int s = 0; s < internetcheck::kStateCount; ++s)
    markers[static_cast<std::size_t>(s)] =
        this->ModelCommand(section, "STATUS_" + std::to_string(s)).value_or("");
  return markers;
}

template <class Session>
std::optional<int> InternetCheckActionOn<Session>::WatchWanState(
    ConsoleChannel& console, const std::vector<std::string>& lines,
    const internetcheck::StateMarkers& markers, consolelines::SendPolicy policy,
    internetcheck::Repeats repeats) {
  // The caller's policy is a copy, and these two fields are forced whatever it held: a lost line
  // is resent after a reconnect, and replies are always read.
  policy.onFailure = LineFailure::ReconnectAndResend;
  policy.read = true;
  const auto query = [&]() -> std::optional<std::string> {
    const consolelines::SentLines sent = this->SendLines(console, lines, policy);
    // A failed send yields nullopt for the shared poll; otherwise the last reply of the lines is
    // its reading, and the states it sees are gathered in history for the log line.
    if (!sent) return std::nullopt;
    return sent.lastReply;
  };
  std::vector<int> history;
  const std::optional<int> state = internetcheck::PollWanState(
      *this->Services().waits, markers, query, [this](int ms) { return this->Pause(ms); }, history,
      repeats);
  // A watch a stop cut short decides nothing.
  if (!state || this->Stopped()) return std::nullopt;
  this->Log("WAN states " + internetcheck::HistoryText(history) + ", taken as " +
            std::to_string(*state));
  return state;
}

template <class Session>
std::string InternetCheckActionOn<Session>::ReadWanAddress(const std::string& section,
                                                           const std::string& key, bool ppp,
                                                           const AddressReader& read) {
  // The wait comes before the login; a stop during it returns "-" like a failed session.
  if (!this->Pause(kRetryMs)) return "-";
  auto console = this->OpenConsole(WithRetry());
  if (!console) {
    this->Log("The router does not answer: its WAN address is not read");
    return "-";
  }
  const consolelines::SentLines status =
      this->SendModelCommand(console, section, key, {}, {.read = true, .timeOutMs = kAddressMs});
  // The send's outcome is not checked; read gets whatever lastReply holds and takes the address
  // from it with the ppp flag.
  return read(status.lastReply, ppp);
}

template <class Session>
std::optional<int> InternetCheckActionOn<Session>::PollWanState(const StateQuery& query,
                                                                const PollStart& start,
                                                                std::optional<StepResult>& ended) {
  const std::vector<std::string> lines =
      this->ModelLines(query.command.first, query.command.second, {}, ConsoleStep::IfMissing::Log);
  // A model with no state query yields 3, the undecided state, without opening a session.
  if (lines.empty()) {
    this->Log("The " + query.what + " is not polled");
    return 3;
  }
  auto console = this->OpenConsole(WithRetry());
  if (!console) {
    ended = this->LoggedOutcome("DeviceNotResponse", "The router does not answer");
    return std::nullopt;
  }
  // The first reading uses the default failure handling; start turns its reply into the poll
  // object, whose First may already decide the state.
  const consolelines::SentLines first =
      this->SendLines(console, lines, {.read = true, .timeOutMs = kStateMs});
  const std::unique_ptr<internetcheck::StatePoll> poll = start(first.lastReply);
  if (const std::optional<int> state = poll->First()) return state;
  const std::string stopped = "while the " + query.what + " was polled";
  // Leaves only through a return: a decided state, or nullopt with ended set for a stop, a stop
  // met while sending, or a failed send.
  for (;;) {
    if (!this->Pause(internetcheck::StatePoll::kPollWaitMs)) {
      ended = this->LoggedStop(stopped);
      return std::nullopt;
    }
    const consolelines::SentLines sent = this->SendLines(
        console, lines, {.read = true, .onFailure = query.onFailure, .timeOutMs = kStateMs});
    if (sent.end == consolelines::SentLines::End::Stopped) {
      ended = this->LoggedStop(stopped);
      return std::nullopt;
    }
    if (!sent) {
      ended = this->LoggedOutcome("DeviceNotResponse",
                                  "The router stopped answering its " + query.what);
      return std::nullopt;
    }
    // A line left unanswered without ending the send counts as a missed poll instead of a reading.
    const std::optional<int> state =
        sent.failedLine.empty() ? poll->Take(sent.lastReply) : poll->Missed();
    if (state) {
      this->Log(query.what + " " + std::to_string(*state) + " after " +
                std::to_string(poll->Polls()) + " polls");
      return state;
    }
  }
}

template <class Session>
bool InternetCheckActionOn<Session>::RouterPingsAnswered(const std::vector<std::string>& pings,
                                                         const std::string& answered) {
  // No lines means false without a session; a router that cannot be logged into also gives false,
  // without a log line.
  if (pings.empty()) {
    this->Log("The router's pings are not tried: the test hosts are no host names");
    return false;
  }
  auto console = this->OpenConsole(WithRetry());
  if (!console) return false;
  // The replies are matched against answered through soughtPattern and PingAnswerTaken, and
  // sent.sought reports whether one matched.
  const consolelines::SentLines sent =
      this->SendLines(console, pings,
                      {.read = true,
                       .timeOutMs = kRouterPingMs,
                       .countIgnored = true,
                       .soughtPattern = answered,
                       .soughtTaken = internetcheck::PingAnswerTaken(answered)});
  return sent.sought;
}

template <class Session>
internetcheck::PingChecks InternetCheckActionOn<Session>::VerdictChecks(
    const RouterChecks& router) {
  // Each check is a lambda over this, run later by the shared verdict code; wanAddress also holds
  // router by reference, so router must outlive the checks, as the parameters of PingVerdict and
  // VerdictOrStop do.
  internetcheck::PingChecks checks;
  checks.pcByName = [this] { return PcReachesByName(); };
  checks.pcByAddress = [this] {
    this->Log("Ping from PC by IP...");
    // Stopped is tested first, so no ping by address starts once the step is to stop.
    return !this->Stopped() && this->Services().pc.internetByAddress();
  };
  checks.deviceByName = router.reachesByName;
  checks.wanAddress = [this, &router] {
    this->Log("Ping from PC to device WAN IP...");
    return router.wanAddress();
  };
  checks.pcPingsWan = [this](const std::string& address) {
    // Only an address the router showed is pinged.
    if (address.empty()) {
      this->Log("The router shows no WAN address: none is pinged");
      return false;
    }
    return !this->Stopped() && this->Services().pc.pingAddress(address);
  };
  return checks;
}

template <class Session>
std::string InternetCheckActionOn<Session>::PingVerdict(int wanState, bool ethernet,
                                                        const internetcheck::VerdictNames& names,
                                                        const RouterChecks& router) {
  return internetcheck::PingVerdict(wanState, ethernet, this->Services().setup->ManualMode,
                                    VerdictChecks(router), names);
}

template <class Session>
internetcheck::Verdict InternetCheckActionOn<Session>::VerdictOrStop(
    int wanState, bool ethernet, const internetcheck::VerdictNames& names,
    const RouterChecks& router) {
  internetcheck::PingChecks checks = VerdictChecks(router);
  // Adds the stop test that lets the shared verdict skip its later checks; PingVerdict builds the
  // same checks without it.
  checks.stopped = [this] { return this->Stopped(); };
  return internetcheck::VerdictOrStop(wanState, ethernet, this->Services().setup->ManualMode,
                                      checks, names);
}

template <class Session>
void InternetCheckActionOn<Session>::InternetWorks() {
  TSetup& state = *this->Services().setup;
  // works_ is what CheckVerdict reports; the third report argument is true only outside manual
  // mode.
  state.InternetOk = true;
  works_ = true;
  this->PostUsageReport(StatReport::kEthernetWan, true, !state.ManualMode);
}

// The two sessions this template is built for; the header's extern declarations keep other files
// from instantiating it again.
template class InternetCheckActionOn<ConsoleAction>;
template class InternetCheckActionOn<BlockingConsoleAction>;
