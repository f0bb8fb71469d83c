/*
 * Checks the gateway's SIP registration in passes over one console session. A registered gateway
 * or a final verdict ends the check. A bridge's first failed pass restarts the gateway, and a
 * missing server leads to the cable and ping checks. With STUN asked, one NAT discovery may
 * follow, then STUN is switched off through the fallback lines and a restart, and the loop reads
 * once more. Restart sends lines, reboots, waits and reconnects; Reported posts the usage report
 * before naming the outcome.
 */
#include "Ordana/steps/gateway/TVOG_SIP_SA_DIAG.h"

#include <optional>
#include <vector>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

namespace {

constexpr const char* kReboot = "sys reboot";
constexpr const char* kStunSwitchedOff = "STUN was switched off";
constexpr int kOpenRetryMs = 3000;
// The restart: the reboot line's time-out, then waited before and after the session closes, and
// before the second try to open it again.
constexpr int kRebootLineMs = 30000;
constexpr int kRebootWaitMs = 30000;
constexpr int kRebootRetryMs = 5000;

}  // namespace

StepResult TVOG_SIP_SA_DIAG::Work() {
  using gatewaysip::NatNext;
  using gatewaysip::RegVerdict;
  TSetup& state = *Services().setup;
  state.SipRegState.clear();
  const bool bridge = state.BridgeMode != 0;
  const bool stun = state.SipDiagFlag != 0;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  // The fallback lines are rendered before the gateway is opened, so a rendering failure answers
  // "No" without touching it.
  const auto fallback = BuiltLines([&] { return gatewaysip::StunFallbackLines(provider, state); },
                                   "The STUN fallback");
  if (!fallback) return LoggedOutcome("No", "The registration is not checked");

  KestrumConsole console = OpenGateway(kOpenRetryMs);
  if (Stopped()) return LoggedStop("before the SIP registration was checked");
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  if (!Pause(gatewaysip::RegisterWaitMs(stun))) return LoggedStop("while the gateway registered");

  const SendPolicy query{.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs};
  bool firstStun = true;
  for (int pass = 1;; ++pass) {
    const gatewaysip::RegReading reg =
        gatewaysip::ReadRegistration(SendLines(console, gatewaysip::RegQueryLines(), query));
    if (Stopped()) return LoggedStop("while the SIP registration was asked");
    // From here on, an outcome counts as a verdict of the check.
    registrationRead_ = true;
    Log("SIP registration, pass " + std::to_string(pass) + ": " + reg.shown);
    // Each pass overwrites SipRegState, so it holds the last pass's line; it was cleared at the
    // start for an early end.
    state.SipRegState = reg.line;
    if (reg.verdict == RegVerdict::Registered) return Reported("Yes", true);
    if (const std::optional<std::string> outcome = gatewaysip::FinalOutcome(reg.verdict))
      return StepResult::Outcome(*outcome);

    // This happens only on pass 1; after the restart, pass 2 falls through to the checks below.
    if (bridge && pass == 1) {
      if (std::optional<StepResult> ended =
              Restart(console, {}, kRebootRetryMs, "while the gateway restarted", "its restart"))
        return *ended;
      continue;
    }

    if (reg.verdict == RegVerdict::NoServer) {
      const Cable cable = ReadCable(console, gatewayinternet::CableQuery());
      if (Stopped()) return LoggedStop("at the WAN cable check");
      if (!cable.linked)
        return StepResult::Outcome(bridge ? "WAN_CABLE_NOT_CONNECTED_BRIDGE"
                                          : "WAN_CABLE_NOT_CONNECTED_ROUTER");
      if (!DevicePingByName(console)) {
        if (Stopped()) return LoggedStop("while the gateway pinged");
        return StepResult::Outcome(bridge ? "BridgeNoInternet" : "RouterNoInternet");
      }
    }

    // Without STUN, or after the one NAT discovery, a failed pass ends with "No", so at most one
    // switch-off happens.
    if (!stun || !firstStun) return Reported("No", false);
    firstStun = false;
    // Two reconnect attempts, both without delay.
    if (!console.Reconnect(0) && !console.Reconnect(0)) {
      if (Stopped()) return LoggedStop("before the NAT was asked");
      return LoggedOutcome("DeviceNotResponse", "The gateway does not answer for its NAT test");
    }
    const std::optional<NatNext> next = gatewaysip::DiscoverNat(
        [&] { return SendLines(console, {gatewaysip::kStunStat}, query).lastReply; },
        [this](int ms) { return Pause(ms); });
    if (!next) return LoggedStop("while the NAT type was discovered");
    if (*next == NatNext::KeepStun) return Reported("No", false);
    Log("STUN does not pass the NAT: it is switched off");
    const std::string during = std::string("while ") + kStunSwitchedOff;
    // A gateway slow to come back gets two waits before the second try.
    if (std::optional<StepResult> ended =
            Restart(console, *fallback, 2 * kRebootRetryMs, during, kStunSwitchedOff))
      return *ended;
    // SwitchOffThenWait adds a further 5000 ms before the next pass reads.
    if (*next == NatNext::SwitchOffThenWait && !Pause(kRebootRetryMs)) return LoggedStop(during);
  }
}

std::optional<StepResult> TVOG_SIP_SA_DIAG::Restart(KestrumConsole& console,
                                                    const std::vector<Line>& before,
                                                    int retryDelayMs, const std::string& during,
                                                    const std::string& after) {
  // An empty list sends nothing; a stop asked meanwhile lets the lines finish.
  SendLines(console, before,
            {.timeOutMs = gatewayconsole::kLineTimeOutMs, .onCancel = OnCancel::Finish});
  Log(kReboot);
  // The gateway hangs up as it restarts: the line is not answered.
  console.Send(kReboot, kRebootLineMs);
  // Two waits of 30 s each, one before the close and one after it; a stop in either ends the
  // check.
  if (!Pause(kRebootWaitMs)) return LoggedStop(during);
  console.Close();
  if (!Pause(kRebootWaitMs)) return LoggedStop(during);
  // The first reconnect is immediate and the second comes after retryDelayMs; nullopt means the
  // session is back and the loop goes on.
  if (console.Reconnect(0) || console.Reconnect(retryDelayMs)) return std::nullopt;
  if (Stopped()) return LoggedStop(during);
  return LoggedOutcome("DeviceNotResponse", "The gateway did not come back after " + after);
}

StepResult TVOG_SIP_SA_DIAG::Reported(const std::string& outcome, bool success) {
  PostUsageReport(StatReport::kVoip, success, true);
  return StepResult::Outcome(outcome);
}
