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

ConnectPolicy InternetCheckAction::WithRetry() const { return UsualPolicy(1, kRetryMs); }

std::optional<StepResult> InternetCheckAction::CableLinked(const LinkShown& linked) {
  if (!Pause(kBeforeLinkMs)) return LoggedStop("before the router's WAN cable was checked");
  KestrumConsole console = OpenConsole(WithRetry());
  if (Stopped()) return LoggedStop("before the router's WAN cable was checked");
  if (!console) return LoggedOutcome("DeviceNotResponse", "The router does not answer");
  if (!ReadCable(console, {.timeOutMs = kCableMs, .linked = linked}).linked)
    return LoggedOutcome("WAN_CableNotConnected", "The router's WAN cable shows no link");
  Pause(kAfterLinkMs);
  return std::nullopt;
}

bool InternetCheckAction::PcReachesByName() {
  return internetcheck::PcReachesByNameWithin(
      Services(), kPcPingBoundMs, kPcPingWaitMs, [this](const std::string& text) { Log(text); },
      [this](int ms) { return Pause(ms); });
}

std::string InternetCheckAction::ReadWanAddress(const std::string& section, const std::string& key,
                                                bool ppp, const AddressReader& read) {
  if (!Pause(kRetryMs)) return "-";
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) {
    Log("The router does not answer: its WAN address is not read");
    return "-";
  }
  const SentLines status = SendModelCommand(console, section, key, {}, {.timeOutMs = kAddressMs});
  return read(status.lastReply, ppp);
}

std::optional<int> InternetCheckAction::PollWanState(const StateQuery& query,
                                                     const PollStart& start,
                                                     std::optional<StepResult>& ended) {
  const std::vector<std::string> lines =
      ModelLines(query.command.first, query.command.second, {}, IfMissing::Log);
  if (lines.empty()) {
    Log("The " + query.what + " is not polled");
    return 3;
  }
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) {
    ended = LoggedOutcome("DeviceNotResponse", "The router does not answer");
    return std::nullopt;
  }
  const SentLines first = SendLines(console, lines, {.timeOutMs = kStateMs});
  const std::unique_ptr<internetcheck::StatePoll> poll = start(first.lastReply);
  if (const std::optional<int> state = poll->First()) return state;
  const std::string stopped = "while the " + query.what + " was polled";
  for (;;) {
    if (!Pause(internetcheck::StatePoll::kPollWaitMs)) {
      ended = LoggedStop(stopped);
      return std::nullopt;
    }
    const SentLines sent =
        SendLines(console, lines, {.onFailure = query.onFailure, .timeOutMs = kStateMs});
    if (sent.end == SentLines::End::Stopped) {
      ended = LoggedStop(stopped);
      return std::nullopt;
    }
    if (!sent) {
      ended = LoggedOutcome("DeviceNotResponse", "The router stopped answering its " + query.what);
      return std::nullopt;
    }
    const std::optional<int> state =
        sent.failedLine.empty() ? poll->Take(sent.lastReply) : poll->Missed();
    if (state) {
      Log(query.what + " " + std::to_string(*state) + " after " + std::to_string(poll->Polls()) +
          " polls");
      return state;
    }
  }
}

bool InternetCheckAction::RouterPingsAnswered(const std::vector<std::string>& pings,
                                              const std::string& answered) {
  if (pings.empty()) {
    Log("The router's pings are not tried: the test hosts are no host names");
    return false;
  }
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) return false;
  const SentLines sent =
      SendLines(console, pings,
                {.timeOutMs = kRouterPingMs, .countIgnored = true, .soughtPattern = answered});
  return sent.sought;
}
