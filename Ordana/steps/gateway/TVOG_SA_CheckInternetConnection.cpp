/*
 * Checks the gateway's Internet connection over one console session, in order: the WAN cable, the
 * DHCP status on a dynamic WAN, then either the pings straight away (Ethernet) or a poll of the
 * WAN protocol state. PingCheck passes the polled state to PingVerdict together with two
 * callbacks. These ping the gateway by name on a session of its own or read its WAN address.
 * InternetOk is cleared at the start and set through InternetWorks only on
 * InternetConnectionSuccess.
 */
#include "Ordana/steps/gateway/TVOG_SA_CheckInternetConnection.h"

#include <vector>

#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

namespace {

constexpr int kPollingGauge = 300;
constexpr int kReconnectWaitMs = 5000;
constexpr int kGatewayPingMs = 5000;
// A gateway's ping by name that reached its host reports its statistics.
constexpr const char* kPingAnswered = "rcvd  rate";

}  // namespace

StepResult TVOG_SA_CheckInternetConnection::Work() {
  TSetup& state = *Services().setup;
  // The flag says what this check found, whatever an earlier one left.
  state.InternetOk = false;
  const std::string notSuccess = ModeOutcome("InternetConnectionNotSuccess_");
  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's Internet connection was checked");
  if (!console) return LoggedOutcome(notSuccess, "The gateway does not answer");

  const SendPolicy query{.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs};
  const Cable cable = ReadCable(console, gatewayinternet::CableQuery());
  if (Stopped()) return LoggedStop("at the WAN cable check");
  if (!cable.linked)
    return LoggedOutcome("WAN_CableNotConnected", "The gateway's WAN cable shows no link");

  // Only a dynamic WAN reads the DHCP status. TakeDhcpStatus stores what it found in the wizard
  // state, and a problem it reports is logged without ending the check.
  if (!state.WanIpSettings.Static) {
    const SentLines dhcp = SendLines(console, {gatewayinternet::kDhcpStatusCommand}, query);
    const std::string problem =
        gatewayinternet::TakeDhcpStatus(gatewayinternet::ParseDhcpStatus(dhcp.lastReply), state);
    if (!problem.empty()) Log(problem);
  }
  // An Ethernet WAN has no protocol state to poll, so it goes to the pings with state 1.
  if (state.WanType == gatewayinternet::kEthernet) return PingCheck(console, 1);

  // value_or("") treats a missing command and an empty command alike.
  if (ModelCommand("CH_INTERNET", "CH_WAN_STATUS").value_or("").empty())
    return LoggedOutcome(notSuccess, "The model has no WAN state command");
  // The gauge is widened for the polling, which can take much longer than a single query.
  SetGaugeMax(kPollingGauge);
  const std::optional<int> polled = WatchWanState(
      console, ModelLines("CH_INTERNET", "CH_WAN_STATUS"), ModelStateMarkers("CH_INTERNET"),
      {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  // A poll that yields no state is also logged as a stop.
  if (!polled || Stopped()) return LoggedStop("while the WAN state was polled");
  // State 5 has an outcome of its own, and the pings are skipped.
  if (*polled == 5) return StepResult::Outcome(ModeOutcome("STATUS_5"));
  return PingCheck(console, *polled);
}

StepResult TVOG_SA_CheckInternetConnection::PingCheck(KestrumConsole& console, int wanState) {
  const TSetup& state = *Services().setup;
  // The Ethernet flag and the verdict names for a manual or automatic set-up select which outcome
  // strings PingVerdict returns.
  const std::string outcome =
      PingVerdict(wanState, state.WanType == gatewayinternet::kEthernet,
                  gatewayinternet::VerdictNames(state.ManualMode),
                  {.reachesByName = [this, &console] { return DevicePingByName(console); },
                   .wanAddress =
                       [this, &console] {
                         // After a stop, the WAN address is given as "-" without another command
                         // being sent.
                         if (Stopped()) return std::string("-");
                         const SentLines sent =
                             SendLines(console, {gatewayinternet::kDhcpStatusCommand},
                                       {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
                         return gatewayinternet::ReadWanAddress(sent.lastReply);
                       }});
  if (Stopped()) return LoggedStop("while the pings were tried");
  // Only the exact success outcome marks the Internet as working; every other outcome leaves
  // InternetOk false.
  if (outcome == "InternetConnectionSuccess") InternetWorks();
  return StepResult::Outcome(outcome);
}

KestrumConsole TVOG_SA_CheckInternetConnection::OpenGateway(int retryDelayMs) {
  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  // One retry after retryDelayMs is added to the normal policy, here used with kReconnectWaitMs (5
  // s).
  gateway.policy.retries = 1;
  gateway.policy.retryDelayMs = retryDelayMs;
  return OpenConsole(gateway.device, gateway.policy);
}

bool TVOG_SA_CheckInternetConnection::DevicePingByName(KestrumConsole& open) {
  // The step's session is closed first, because the pings run on a new session opened below; the
  // console passed in is not reopened here.
  open.Close();
  if (Stopped()) return false;
  const TSetup& state = *Services().setup;
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(state);
  const std::vector<std::string> pings =
      gatewayinternet::GatewayPingLines(targets.HomeSite, targets.QueryHost);
  // An empty ping list comes from test hosts that are not host names, and it counts as not
  // reaching the Internet.
  if (pings.empty()) {
    Log("The gateway's pings are not tried: the test hosts are no host names");
    return false;
  }
  KestrumConsole console = OpenGateway(kReconnectWaitMs);
  if (!console) {
    Log("The gateway does not answer: its pings are not tried");
    return false;
  }
  // A gateway that stops answering ends the pings after a few lines.
  const SentLines sent = SendLines(console, pings,
                                   {.read = true,
                                    .timeOutMs = kGatewayPingMs,
                                    .countIgnored = true,
                                    .soughtPattern = kPingAnswered,
                                    .soughtTaken = internetcheck::PingAnswerTaken(kPingAnswered)});
  // True only when a reply matched kPingAnswered, as taken by PingAnswerTaken.
  return sent.sought;
}
