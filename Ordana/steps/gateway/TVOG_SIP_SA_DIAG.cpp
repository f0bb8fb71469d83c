#include "Ordana/steps/gateway/TVOG_SIP_SA_DIAG.h"

#include <optional>
#include <vector>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

namespace {

constexpr const char* kStunStat = "ip stun stat";
constexpr const char* kReboot = "sys reboot";
constexpr int kOpenRetryMs = 3000;
constexpr int kRebootRetryMs = 5000;

}  // namespace

StepResult TVOG_SIP_SA_DIAG::Work() {
  using gatewaysip::RegVerdict;
  const TSetup& state = *Services().setup;
  const bool bridge = state.BridgeMode != 0;
  const bool stun = state.SipDiagFlag != 0;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  const std::string name = provider ? provider->NAME_PROVIDER : std::string();
  const SipTemplate::Values values =
      provider ? gatewaysip::GatewayAccountValues(*provider, state.SipLogin, state.SipPhone,
                                                  state.SipPassword, state.SipDefaultDomain)
               : SipTemplate::Values{};
  const auto fallback =
      BuiltLines([&] { return gatewaysip::StunFallbackLines(values, name); }, "The STUN fallback");
  if (!fallback) return LoggedOutcome("No", "The registration is not checked");

  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.retries = 1;
  gateway.policy.retryDelayMs = kOpenRetryMs;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the SIP registration was checked");
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  if (!Pause(stun ? kRegisterStunMs : kRegisterMs))
    return LoggedStop("while the gateway registered");

  const SendPolicy query{.timeOutMs = gatewayconsole::kLineTimeOutMs};
  bool firstReboot = true, firstStun = true;
  for (int pass = 1;; ++pass) {
    const SentLines asked = SendLines(console, gatewaysip::RegQueryLines(), query);
    if (Stopped()) return LoggedStop("while the SIP registration was asked");
    // Only the state query's own reply is judged; a query left unanswered shows no state.
    const bool answered = asked.failedLine != gatewaysip::kRegStatus;
    const gatewaysip::RegStatus status =
        gatewaysip::ParseRegStatus(answered ? asked.lastReply : std::string());
    const RegVerdict verdict = gatewaysip::JudgeRegStatus(status);
    Log("SIP registration, pass " + std::to_string(pass) + ": " +
        (!answered           ? std::string("no answer")
         : status.registered ? std::string("registered")
         : status.code       ? "error code " + std::to_string(*status.code)
                             : std::string("no error code")));
    if (verdict == RegVerdict::Registered) return Reported("Yes", true);
    if (verdict == RegVerdict::LoginRefused) return StepResult::Outcome("LoginPassError");
    if (verdict == RegVerdict::NumberRefused) return StepResult::Outcome("NumberError");

    if (bridge && firstReboot) {
      firstReboot = false;
      const Restart restart = Reboot(console, kRebootRetryMs);
      if (restart == Restart::Stopped) return LoggedStop("while the gateway restarted");
      if (restart == Restart::Lost)
        return LoggedOutcome("DeviceNotResponse",
                             "The gateway did not come back after its restart");
      continue;
    }

    if (verdict == RegVerdict::NoServer) {
      const Cable cable = ReadCable(console, {.timeOutMs = query.timeOutMs});
      if (Stopped()) return LoggedStop("at the WAN cable check");
      if (!gatewayinternet::LinkUp(cable.reply))
        return StepResult::Outcome(bridge ? "WAN_CABLE_NOT_CONNECTED_BRIDGE"
                                          : "WAN_CABLE_NOT_CONNECTED_ROUTER");
      // The pings open the gateway's session themselves.
      console.Close();
      if (!DevicePingByName()) {
        if (Stopped()) return LoggedStop("while the gateway pinged");
        return StepResult::Outcome(bridge ? "BridgeNoInternet" : "RouterNoInternet");
      }
    }

    if (stun && firstStun) {
      firstStun = false;
      if (!console.Reconnect(0) && !console.Reconnect(0)) {
        if (Stopped()) return LoggedStop("before the NAT was asked");
        return LoggedOutcome("DeviceNotResponse", "The gateway does not answer for its NAT test");
      }
      std::optional<bool> waitAfter;  // set when the fallback runs
      for (int ask = 1; ask <= kNatAsks && !waitAfter; ++ask) {
        const SentLines nat = SendLines(console, {kStunStat}, query);
        const gatewaysip::NatType type = gatewaysip::ParseNatType(nat.lastReply);
        if (type == gatewaysip::NatType::Other) break;
        if (type == gatewaysip::NatType::Symmetric)
          waitAfter = false;
        else if (ask == kNatAsks)
          waitAfter = true;
        else if (!Pause(kNatAskMs))
          return LoggedStop("while the NAT type was discovered");
      }
      if (waitAfter) {
        Log("STUN does not pass the NAT: it is switched off");
        const Restart restart = StunFallback(console, *fallback, *waitAfter);
        if (restart == Restart::Stopped) return LoggedStop("while STUN was switched off");
        if (restart == Restart::Lost)
          return LoggedOutcome("DeviceNotResponse",
                               "The gateway did not come back after STUN was switched off");
        continue;
      }
    }
    return Reported("No", false);
  }
}

TVOG_SIP_SA_DIAG::Restart TVOG_SIP_SA_DIAG::Reboot(KestrumConsole& console, int retryDelayMs) {
  Log(kReboot);
  // The gateway hangs up as it restarts: the line is not answered.
  console.Send(kReboot, kRebootLineMs);
  if (!Pause(kRebootWaitMs)) return Restart::Stopped;
  console.Close();
  if (!Pause(kRebootWaitMs)) return Restart::Stopped;
  if (console.Reconnect(0) || console.Reconnect(retryDelayMs)) return Restart::Back;
  return Stopped() ? Restart::Stopped : Restart::Lost;
}

TVOG_SIP_SA_DIAG::Restart TVOG_SIP_SA_DIAG::StunFallback(
    KestrumConsole& console, const std::vector<consolelines::Line>& lines, bool waitAfter) {
  SendLines(console, lines,
            {.timeOutMs = gatewayconsole::kLineTimeOutMs, .onCancel = OnCancel::Finish});
  // A gateway slow to come back gets two waits before the second try.
  const Restart restart = Reboot(console, 2 * kRebootRetryMs);
  if (restart == Restart::Back && waitAfter && !Pause(kRebootRetryMs)) return Restart::Stopped;
  return restart;
}

StepResult TVOG_SIP_SA_DIAG::Reported(const std::string& outcome, bool success) {
  PostUsageReport(StatReport::kVoip, success, true);
  return StepResult::Outcome(outcome);
}
