#include "Ordana/steps/line9108/T9108_SA_CheckInternetConnection.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/FactoryPassword.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kStateMs = 20000;
constexpr int kBeforePcMs = 3000;
constexpr int kDevicePingMs = 5000;
constexpr int kDevicePings = 6;
constexpr int kSuperNameMs = 20000;
// A router's ping that reached its host shows its answers.
constexpr const char* kPingAnswered = "bytes from";
constexpr const char* kSuperName = "flash set SUPER_NAME";

}  // namespace

StepResult T9108_SA_CheckInternetConnection::Work() {
  TSetup& state = *Services().setup;
  state.InternetOk = false;
  if (const std::optional<StepResult> ended = CableLinked(line9108::LinkSuccess)) return *ended;
  if (state.WanType == line9108::kEthernet) return CheckFromPc(1);
  std::optional<StepResult> ended;
  const std::optional<int> ppp = WaitPpp(ended);
  if (!ppp) return *ended;
  if (*ppp == 5) return StepResult::Outcome("STATUS_5");
  if (!Pause(kBeforePcMs)) return LoggedStop("before the PC's checks");
  return CheckFromPc(*ppp);
}

std::optional<int> T9108_SA_CheckInternetConnection::WaitPpp(std::optional<StepResult>& ended) {
  const std::vector<std::string> query = ModelLines("WAN", "STATUS");
  if (query.empty()) {
    Log("The model has no WAN status command: the PPP state is not polled");
    return 3;
  }
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) {
    ended = LoggedOutcome("DeviceNotResponse", "The router does not answer");
    return std::nullopt;
  }
  const SentLines first = SendLines(console, query, {.timeOutMs = kStateMs});
  line9108::PppStatePoll poll(first.lastReply);
  if (poll.First()) return poll.First();
  for (;;) {
    if (!Pause(line9108::PppStatePoll::kPollWaitMs)) {
      ended = LoggedStop("while the PPP state was polled");
      return std::nullopt;
    }
    // A poll the router leaves unanswered costs a new session; the polls stay counted.
    const SentLines sent = SendLines(
        console, query, {.onFailure = LineFailure::ReconnectAndSkip, .timeOutMs = kStateMs});
    if (sent.end == SentLines::End::Stopped) {
      ended = LoggedStop("while the PPP state was polled");
      return std::nullopt;
    }
    if (!sent) {
      ended = LoggedOutcome("DeviceNotResponse", "The router stopped answering its WAN status");
      return std::nullopt;
    }
    const std::optional<int> state =
        sent.failedLine.empty() ? poll.Take(sent.lastReply) : poll.Missed();
    if (state) {
      Log("PPP state " + std::to_string(*state) + " after " + std::to_string(poll.Polls()) +
          " polls");
      return state;
    }
  }
}

StepResult T9108_SA_CheckInternetConnection::CheckFromPc(int pppState) {
  TSetup& state = *Services().setup;
  const bool ethernet = state.WanType == line9108::kEthernet;
  if (PcReachesByName()) {
    ResetSuperName();
    state.InternetOk = true;
    PostUsageReport(StatReport::kEthernetWan, true, !state.ManualMode);
    return StepResult::Outcome("InternetConnectionSuccess");
  }
  if (Stopped()) return LoggedStop("while the PC's pings were tried");
  // The PPP connection never came up.
  if (pppState == 3) return StepResult::Outcome("STATUS_4");
  Log("Ping from PC by IP...");
  if (Services().pc.internetByAddress()) {
    if (Stopped()) return LoggedStop("while the router's pings were tried");
    return StepResult::Outcome(DevicePing() ? "PING_ERROR_PC" : "PING_ERROR_URL_DEVICE");
  }
  if (Stopped()) return LoggedStop("while the PC's pings were tried");
  Log("Ping from PC to device WAN IP...");
  const std::string address =
      ReadWanAddress("WAN", "WAN_STATUS", !ethernet, line9108::ReadWanAddress);
  if (Stopped()) return LoggedStop("while the router's WAN address was read");
  if (address == "-")
    return LoggedOutcome("DeviceNotResponse", "The router does not answer: no WAN address");
  bool answered = false;
  // Only an address the router showed is pinged.
  if (address.empty())
    Log("The router shows no WAN address: none is pinged");
  else
    answered = Services().pc.pingAddress(address);
  if (answered) return StepResult::Outcome(ethernet ? "PING_ERROR" : "PING_ERROR_PROVIDER");
  return StepResult::Outcome(ethernet ? "PING_ERROR_DHCP_CLIENT" : "PING_ERROR_ORVEK");
}

bool T9108_SA_CheckInternetConnection::DevicePing() {
  const std::optional<std::string> command = ModelCommand("SYS", "PING");
  if (!command || command->empty()) return false;
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(*Services().setup);
  std::vector<std::string> pings;
  // The hosts come from the settings file: only a plain host name or address goes into a line.
  const bool home = internetcheck::PlainHost(targets.HomeSite);
  const bool query = internetcheck::PlainHost(targets.QueryHost);
  for (int i = 0; i < kDevicePings; ++i) {
    const bool first = i % 2 == 0;
    if (first ? home : query)
      pings.push_back(*command + " " + (first ? targets.HomeSite : targets.QueryHost));
  }
  if (pings.empty()) {
    Log("The router's pings are not tried: the test hosts are no host names");
    return false;
  }
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) return false;
  const SentLines sent =
      SendLines(console, pings,
                {.timeOutMs = kDevicePingMs, .countIgnored = true, .soughtPattern = kPingAnswered});
  return sent.sought;
}

void T9108_SA_CheckInternetConnection::ResetSuperName() {
  // The super user's password goes back to the factory one only where the settings ask.
  if (!Services().setup->ResetSuperName) return;
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) return;
  SendLines(console, {std::string(kSuperName) + " " + ConfiguredFactoryPassword()},
            {.timeOutMs = kSuperNameMs, .logReplies = false});
}
