#include "Ordana/steps/hql/THQL_SA_CheckInternetConnection.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Platform/net/Ipv4Address.h"

namespace {

constexpr int kDevicePings = 6;
constexpr int kIdleTimeMs = 15000;
// The console idle time of a router that has been set up.
constexpr const char* kIdleTime = "sys stdio 6";
// A router's ping by name that reached its host reports its statistics.
constexpr const char* kPingAnswered = "rcvd  rate";

}  // namespace

StepResult THQL_SA_CheckInternetConnection::Work() {
  TSetup& state = *Services().setup;
  state.InternetOk = false;
  const auto linked = [](const std::string& reply) { return internetcheck::LinkUp(reply); };
  if (const std::optional<StepResult> ended = CableLinked(linked)) return *ended;
  if (state.WanType == hqlwan::kEthernet) return PingCheck(1);
  std::optional<StepResult> ended;
  const std::optional<int> polled = PollWanState(
      {{"CH_INTERNET", "CH_WAN_STATUS"}, "WAN state"},
      [](const std::string& first) { return std::make_unique<internetcheck::ModeLinePoll>(first); },
      ended);
  if (!polled) return *ended;
  if (*polled == 5) return StepResult::Outcome(ModeOutcome("STATUS_5"));
  return PingCheck(*polled);
}

StepResult THQL_SA_CheckInternetConnection::PingCheck(int wanState) {
  TSetup& state = *Services().setup;
  internetcheck::PingChecks checks;
  checks.pcByName = [this] { return PcReachesByName(); };
  checks.pcByAddress = [this] {
    Log("Ping from PC by IP...");
    return !Stopped() && Services().pc.internetByAddress();
  };
  checks.deviceByName = [this] { return !Stopped() && DevicePingByName(); };
  const bool ppp = state.WanType != hqlwan::kEthernet;
  checks.wanAddress = [this, ppp] {
    Log("Ping from PC to device WAN IP...");
    if (Stopped()) return std::string("-");
    return ReadWanAddress("CH_INTERNET", "CH_WAN_STATUS", ppp, hqlwan::ReadWanAddress);
  };
  checks.pcPingsWan = [this](const std::string& address) {
    // Only an address the router showed is pinged.
    if (address.empty()) {
      Log("The router shows no WAN address: none is pinged");
      return false;
    }
    return !Stopped() && Services().pc.pingAddress(address);
  };
  const std::string outcome = internetcheck::PingVerdict(
      wanState, state.WanType == hqlwan::kEthernet, state.ManualMode, checks, "DeviceNotResponse");
  if (Stopped()) return LoggedStop("while the pings were tried");
  Log("The Internet check names " + outcome);
  if (outcome == "InternetConnectionSuccess") {
    SetIdleTime();
    state.InternetOk = true;
    PostUsageReport(StatReport::kEthernetWan, true, !state.ManualMode);
  }
  return StepResult::Outcome(outcome);
}

bool THQL_SA_CheckInternetConnection::DevicePingByName() {
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(*Services().setup);
  const std::vector<std::string> pings =
      internetcheck::DevicePingLines(targets.HomeSite, targets.QueryHost, kDevicePings);
  return RouterPingsAnswered(pings, kPingAnswered);
}

void THQL_SA_CheckInternetConnection::SetIdleTime() {
  KestrumConsole console = OpenConsole(WithRetry());
  if (console) SendLines(console, {kIdleTime}, {.timeOutMs = kIdleTimeMs});
}
