#include "Ordana/steps/shared/InternetCheckAction.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kBeforeLinkMs = 5000;
constexpr int kRetryMs = 5000;
constexpr int kCableMs = 20000;
constexpr int kAfterLinkMs = 1000;
constexpr int kPcPingBoundMs = 90000;
constexpr int kPcPingWaitMs = 10000;
constexpr int kAddressMs = 5000;
constexpr int kStateMs = 20000;
constexpr int kRouterPingMs = 5000;

}  // namespace

template <class Session>
ConnectPolicy InternetCheckActionOn<Session>::WithRetry() const {
  return {.attempts = 2,
          .retries = 1,
          .retryDelayMs = kRetryMs,
          .exitCommand = this->ExitCommand(),
          .progress = PumpConsoleEvents};
}

template <class Session>
std::optional<StepResult> InternetCheckActionOn<Session>::CableLinked(const LinkShown& linked) {
  if (!this->Pause(kBeforeLinkMs))
    return this->LoggedStop("before the router's WAN cable was checked");
  auto console = this->OpenConsole(WithRetry());
  if (this->Stopped()) return this->LoggedStop("before the router's WAN cable was checked");
  if (!console) return this->LoggedOutcome("DeviceNotResponse", "The router does not answer");
  if (!this->ReadCable(console, {.timeOutMs = kCableMs, .linked = linked}).linked)
    return this->LoggedOutcome("WAN_CableNotConnected", "The router's WAN cable shows no link");
  this->Pause(kAfterLinkMs);
  return std::nullopt;
}

template <class Session>
bool InternetCheckActionOn<Session>::PcReachesByName() {
  return internetcheck::PcReachesByNameWithin(
      this->Services(), kPcPingBoundMs, kPcPingWaitMs,
      [this](const std::string& text) { this->Log(text); },
      [this](int ms) { return this->Pause(ms); });
}

template <class Session>
std::string InternetCheckActionOn<Session>::ReadWanAddress(const std::string& section,
                                                           const std::string& key, bool ppp,
                                                           const AddressReader& read) {
  if (!this->Pause(kRetryMs)) return "-";
  auto console = this->OpenConsole(WithRetry());
  if (!console) {
    this->Log("The router does not answer: its WAN address is not read");
    return "-";
  }
  const consolelines::SentLines status =
      this->SendModelCommand(console, section, key, {}, {.timeOutMs = kAddressMs});
  return read(status.lastReply, ppp);
}

template <class Session>
std::optional<int> InternetCheckActionOn<Session>::PollWanState(const StateQuery& query,
                                                                const PollStart& start,
                                                                std::optional<StepResult>& ended) {
  const std::vector<std::string> lines =
      this->ModelLines(query.command.first, query.command.second, {}, ConsoleStep::IfMissing::Log);
  if (lines.empty()) {
    this->Log("The " + query.what + " is not polled");
    return 3;
  }
  auto console = this->OpenConsole(WithRetry());
  if (!console) {
    ended = this->LoggedOutcome("DeviceNotResponse", "The router does not answer");
    return std::nullopt;
  }
  const consolelines::SentLines first = this->SendLines(console, lines, {.timeOutMs = kStateMs});
  const std::unique_ptr<internetcheck::StatePoll> poll = start(first.lastReply);
  if (const std::optional<int> state = poll->First()) return state;
  const std::string stopped = "while the " + query.what + " was polled";
  for (;;) {
    if (!this->Pause(internetcheck::StatePoll::kPollWaitMs)) {
      ended = this->LoggedStop(stopped);
      return std::nullopt;
    }
    const consolelines::SentLines sent =
        this->SendLines(console, lines, {.onFailure = query.onFailure, .timeOutMs = kStateMs});
    if (sent.end == consolelines::SentLines::End::Stopped) {
      ended = this->LoggedStop(stopped);
      return std::nullopt;
    }
    if (!sent) {
      ended = this->LoggedOutcome("DeviceNotResponse",
                                  "The router stopped answering its " + query.what);
      return std::nullopt;
    }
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
  if (pings.empty()) {
    this->Log("The router's pings are not tried: the test hosts are no host names");
    return false;
  }
  auto console = this->OpenConsole(WithRetry());
  if (!console) return false;
  const consolelines::SentLines sent = this->SendLines(
      console, pings,
      {.timeOutMs = kRouterPingMs, .countIgnored = true, .soughtPattern = answered});
  return sent.sought;
}

template class InternetCheckActionOn<ConsoleAction>;
template class InternetCheckActionOn<BlockingConsoleAction>;
