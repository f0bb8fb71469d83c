/*
 * Checks the router's Internet connection in stages. The cable comes first, then the polled WAN
 * state for PPP types, then PingVerdict with callbacks for the router's own named pings and its
 * WAN address. Each early outcome ends the step. On success the idle time is written and
 * InternetWorks runs.
 */
#include "Ordana/steps/hql/THQL_SA_CheckInternetConnection.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/InternetCheck.h"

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
  // Cleared first, so every early return leaves it false.
  state.InternetOk = false;
  const auto linked = [](const std::string& reply) { return internetcheck::LinkUp(reply); };
  // A result from the cable check ends the step with that result.
  if (const std::optional<StepResult> ended = CableLinked(linked)) return *ended;
  // Ethernet has no protocol progress to poll, so it goes straight to the pings with state 1.
  if (state.WanType == hqlwan::kEthernet) return PingCheck(1);
  std::optional<StepResult> ended;
  const std::optional<int> polled = PollWanState(
      {{"CH_INTERNET", "CH_WAN_STATUS"}, "WAN state"},
      [](const std::string& first) { return std::make_unique<internetcheck::ModeLinePoll>(first); },
      ended);
  // When no state was polled, ended carries the outcome PollWanState chose.
  if (!polled) return *ended;
  // State 5 ends the check through ModeOutcome("STATUS_5") without any ping.
  if (*polled == 5) return StepResult::Outcome(ModeOutcome("STATUS_5"));
  return PingCheck(*polled);
}

StepResult THQL_SA_CheckInternetConnection::PingCheck(int wanState) {
  const bool ethernet = Services().setup->WanType == hqlwan::kEthernet;
  const std::string outcome =
      PingVerdict(wanState, ethernet, {.noWanAddress = "DeviceNotResponse"},
                  {.reachesByName = [this] { return !Stopped() && DevicePingByName(); },
                   .wanAddress =
                       [this, ethernet] {
                         // Each callback checks Stopped first, so a stop sends no more console
                         // lines; the address reader then gives "-".
                         if (Stopped()) return std::string("-");
                         // !ethernet selects the status reply's PPP address label instead of the
                         // PHY one.
                         return ReadWanAddress("CH_INTERNET", "CH_WAN_STATUS", !ethernet,
                                               hqlwan::ReadWanAddress);
                       }});
  if (Stopped()) return LoggedStop("while the pings were tried");
  Log("The Internet check names " + outcome);
  if (outcome == "InternetConnectionSuccess") {
    // The idle time is written before InternetWorks runs.
    SetIdleTime();
    InternetWorks();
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
  // If the console does not open, the idle time stays unset and the success outcome still stands.
  if (console) SendLines(console, {kIdleTime}, {.timeOutMs = kIdleTimeMs});
}
