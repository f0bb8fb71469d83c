#include "Ordana/steps/line720/T720_SA_CHECK_INTERNET_CONNECTION.h"

#include <optional>
#include <vector>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kBeforeLinkMs = 5000;
constexpr int kBeforeRenewMs = 25000;
constexpr int kAfterLinkMs = 1000;
constexpr int kWatchGauge = 300;
constexpr int kStatusMs = 10000;
constexpr int kReconnectMs = 5000;
constexpr int kBeforePcChecksMs = 15000;
constexpr int kHostnameMs = 15000;
constexpr int kDevicePingMs = 5000;
constexpr int kWanQueryMs = 20000;
constexpr int kGettingAddressMs = 15000;
constexpr const char* kStatusCommand = "wan protocol status";
constexpr const char* kGettingAddress = "Now: Getting WAN IP";
// Public hosts the router pings by address.
constexpr const char* kPublicHosts[] = {"8.8.8.8", "1.1.1.1"};
constexpr int kEthernet = 0;

}  // namespace

StepResult T720_SA_CHECK_INTERNET_CONNECTION::Work() {
  TSetup& state = *Services().setup;
  state.InternetOk = false;
  if (const std::optional<std::string> ended = CheckLink()) return StepResult::Outcome(*ended);
  if (Stopped()) return LoggedStop("at the WAN cable check");
  if (state.WanType == kEthernet) return StepResult::Outcome(Verdict(1));
  SetGaugeMax(kWatchGauge);
  const std::optional<int> status = WatchStatus();
  if (!status || Stopped()) return LoggedStop("while the WAN state was watched");
  if (*status == 5) return StepResult::Outcome("STATUS_5");
  const std::string outcome = Verdict(*status);
  if (Stopped()) return LoggedStop("while the pings were tried");
  return StepResult::Outcome(outcome);
}

std::optional<std::string> T720_SA_CHECK_INTERNET_CONNECTION::CheckLink() {
  // Three rounds: the router may still be restarting from the set-up; a web session open on it
  // refuses the console, and after a restart the PC's lease may be stale.
  ConnectPolicy policy = UsualPolicy();
  policy.waitBeforeMs = kBeforeLinkMs;
  std::optional<KestrumConsole> console(OpenConsole(policy));
  if (!*console) {
    console.reset();
    policy.webLogout = true;
    console.emplace(OpenConsole(policy));
  }
  if (!*console && !Stopped()) {
    console.reset();
    Pause(kBeforeRenewMs);
    if (!Stopped() && Services().pc.renewLease(Device().AdapterId)) Log("Release/Renew");
    policy.waitBeforeMs = 0;
    console.emplace(OpenConsole(policy));
  }
  if (!*console) return "DeviceNotResponse";
  std::string reply;
  if (Send(*console, line720::kLinkStatus, line720::kLinkStatusMs, &reply) == 0 &&
      reply.find(line720::kLinkFail) != std::string::npos)
    return "WAN_CableNotConnected";
  Pause(kAfterLinkMs);
  return std::nullopt;
}

std::optional<int> T720_SA_CHECK_INTERNET_CONNECTION::WatchStatus() {
  KestrumConsole console = OpenConsole(UsualPolicy(1, kReconnectMs));
  if (!console) return 0;
  internetcheck::StateMarkers markers;
  for (int s = 0; s < internetcheck::kStateCount; ++s)
    markers[static_cast<std::size_t>(s)] = "Status: " + std::to_string(s);
  // One send a poll; a lost one is sent again once the session is open again.
  const auto query = [&]() -> std::optional<std::string> {
    const SentLines sent = SendLines(console, {kStatusCommand},
                                     {.onFailure = LineFailure::ReconnectAndResend,
                                      .timeOutMs = kStatusMs,
                                      .reconnectDelayMs = kReconnectMs});
    if (!sent) return std::nullopt;
    return sent.lastReply;
  };
  std::vector<int> history;
  const std::optional<int> status = internetcheck::PollWanState(
      *Services().waits, markers, query, [this](int ms) { return Pause(ms); }, history,
      internetcheck::Repeats::SecondEntryKept);
  std::string states;
  for (int entry : history) states += std::to_string(entry);
  if (status) Log("WAN states " + states + ", taken as " + std::to_string(*status));
  return status;
}

bool T720_SA_CHECK_INTERNET_CONNECTION::PcReachesByName() {
  return internetcheck::PcReachesByName(Services(), [this](int ms) { return Pause(ms); });
}

std::string T720_SA_CHECK_INTERNET_CONNECTION::Verdict(int status) {
  TSetup& state = *Services().setup;
  if (!Pause(kBeforePcChecksMs)) return "InternetConnectionNotSuccess";
  if (PcReachesByName()) {
    SetHostname();
    state.InternetOk = true;
    PostUsageReport(StatReport::kEthernetWan, true, !state.ManualMode);
    return "InternetConnectionSuccess";
  }
  Log("Error URL ping from PC");
  if (status == 3) return "STATUS_4";
  Log("Ping from PC by IP...");
  if (!Stopped() && Services().pc.internetByAddress())
    return DevicePingFailed() ? "PING_ERROR_PC" : "PING_ERROR_IP_DEVICE";
  Log("Ping from PC to device WAN IP...");
  const std::string address =
      state.WanIpSettings.Static ? state.WanIpSettings.Ip : DeviceWanAddress();
  if (address == "-" || address.empty()) return "InternetConnectionNotSuccess";
  const bool ethernet = state.WanType == kEthernet;
  if (!Stopped() && Services().pc.pingAddress(address))
    return ethernet ? "PING_ERROR" : "PING_ERROR_PROVIDER";
  return ethernet ? "PING_ERROR_DHCP_CLIENT" : "PING_ERROR_ORVEK";
}

void T720_SA_CHECK_INTERNET_CONNECTION::SetHostname() {
  KestrumConsole console = OpenConsole(UsualPolicy(1, kReconnectMs));
  if (!console) {
    Log("The router does not answer: its host name is left as it is");
    return;
  }
  Send(console, "sys hostname R-720W", kHostnameMs);
}

bool T720_SA_CHECK_INTERNET_CONNECTION::DevicePingFailed() {
  ConnectPolicy policy = UsualPolicy(1, kReconnectMs);
  policy.exitCommand.clear();
  KestrumConsole console = OpenConsole(policy);
  if (!console) return false;
  for (const char* host : kPublicHosts) {
    std::string reply;
    Send(console, std::string("ip ping ") + host, kDevicePingMs, &reply);
    if (line720::PingAnswered(reply)) return false;
  }
  return true;
}

std::string T720_SA_CHECK_INTERNET_CONNECTION::DeviceWanAddress() {
  ConnectPolicy policy = UsualPolicy(1, kReconnectMs);
  policy.waitBeforeMs = kReconnectMs;
  KestrumConsole console = OpenConsole(policy);
  if (!console) return "-";
  std::string reply;
  Send(console, "wan ?", kWanQueryMs, &reply);
  if (reply.find(kGettingAddress) != std::string::npos && Pause(kGettingAddressMs))
    Send(console, "wan ?", kWanQueryMs, &reply);
  return line720::DhcpWanAddress(reply).value_or("-");
}
