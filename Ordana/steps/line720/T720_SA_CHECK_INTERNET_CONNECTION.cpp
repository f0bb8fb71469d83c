/*
 * Runs the R-720W's Internet check as a chain of console sessions, each opened in the method that
 * needs it. CheckLink logs in over up to three rounds and reads the WAN cable. WatchStatus follows
 * the WAN protocol state unless the WAN is Ethernet. Verdict hands that state to PingVerdict, with
 * callbacks that open fresh sessions for the router's pings and its WAN address. Each stage is
 * followed by a Stopped check, so a stop yields a logged stop rather than a verdict.
 */
#include "Ordana/steps/line720/T720_SA_CHECK_INTERNET_CONNECTION.h"

#include <optional>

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
// The WanType value of an Ethernet WAN, the one type whose protocol state is not watched.
constexpr int kEthernet = 0;

}  // namespace

StepResult T720_SA_CHECK_INTERNET_CONNECTION::Work() {
  TSetup& state = *Services().setup;
  // Cleared up front so that every early return leaves InternetOk false.
  state.InternetOk = false;
  if (const std::optional<std::string> ended = CheckLink()) return StepResult::Outcome(*ended);
  if (Stopped()) return LoggedStop("at the WAN cable check");
  // An Ethernet WAN is not watched: its verdict starts from a working state.
  int status = 1;
  if (state.WanType != kEthernet) {
    SetGaugeMax(kWatchGauge);
    const std::optional<int> watched = WatchStatus();
    if (!watched || Stopped()) return LoggedStop("while the WAN state was watched");
    // State 5 ends the check as STATUS_5 without any pings; other states go on to Verdict.
    if (*watched == 5) return StepResult::Outcome("STATUS_5");
    status = *watched;
  }
  const std::string outcome = Verdict(status);
  if (Stopped()) return LoggedStop("while the pings were tried");
  return StepResult::Outcome(outcome);
}

std::optional<std::string> T720_SA_CHECK_INTERNET_CONNECTION::CheckLink() {
  // Three rounds: the router may still be restarting from the set-up; a web session open on it
  // refuses the console, and after a restart the PC's lease may be stale.
  std::optional<KestrumConsole> console = line720::LogInAfterRestart<KestrumConsole>(
      Logins(2, 0, 0, kBeforeLinkMs),
      [this](const ConnectPolicy& policy) { return OpenConsole(policy); },
      [this] { return Stopped(); },
      [this] {
        // The last-round hook: a 25 s pause, then a lease renewal on the device's adapter unless a
        // stop came during the pause. "Release/Renew" is logged only when the renewal reports
        // success.
        Pause(kBeforeRenewMs);
        if (!Stopped() && Services().pc.renewLease(Device().AdapterId)) Log("Release/Renew");
      });
  // All three rounds failed.
  if (!*console) return "DeviceNotResponse";
  const Reading reading(*this);
  // Only a link read as down ends the check; one left unanswered does not.
  if (line720::ReadLink(*console, Services().writeLog) == false) return "WAN_CableNotConnected";
  Pause(kAfterLinkMs);
  return std::nullopt;
}

std::optional<int> T720_SA_CHECK_INTERNET_CONNECTION::WatchStatus() {
  KestrumConsole console = OpenConsole(WithRetry());
  // An unreachable router counts as state 0 rather than a stop, so the check still goes on to its
  // verdict.
  if (!console) return 0;
  return WatchWanState(console, {line720::kStatusCommand}, line720::StatusMarkers(),
                       {.read = true, .timeOutMs = kStatusMs, .reconnectDelayMs = kReconnectMs},
                       internetcheck::Repeats::SecondEntryKept);
}

std::string T720_SA_CHECK_INTERNET_CONNECTION::Verdict(int status) {
  const TSetup& state = *Services().setup;
  // A pause cut short skips every PC and router check. Work then replaces this outcome with a
  // logged stop if the step was stopped.
  if (!Pause(kBeforePcChecksMs)) return "InternetConnectionNotSuccess";
  const std::string outcome = PingVerdict(
      status, state.WanType == kEthernet, line720::VerdictNames(),
      {.reachesByName = [this] { return !DevicePingFailed(); },
       .wanAddress =
           [this, &state] {
             // A static WAN uses the entered address, and otherwise the router is asked. Either
             // way "-" stands for no address.
             const std::string address =
                 state.WanIpSettings.Static ? state.WanIpSettings.Ip : DeviceWanAddress();
             return address.empty() ? std::string("-") : address;
           }});
  // The host name and InternetWorks follow only a full success, after the verdict is fixed.
  if (outcome == "InternetConnectionSuccess") {
    SetHostname();
    InternetWorks();
  }
  return outcome;
}

void T720_SA_CHECK_INTERNET_CONNECTION::SetHostname() {
  KestrumConsole console = OpenConsole(WithRetry());
  // A failed login here is only logged; the success verdict already reached stands.
  if (!console) {
    Log("The router does not answer: its host name is left as it is");
    return;
  }
  Send(console, "sys hostname R-720W", kHostnameMs);
}

bool T720_SA_CHECK_INTERNET_CONNECTION::DevicePingFailed() {
  ConnectPolicy policy = WithRetry();
  policy.exitCommand.clear();
  KestrumConsole console = OpenConsole(policy);
  // An unreachable router is not counted as a failed ping, so the reachesByName callback in
  // Verdict returns true.
  if (!console) return false;
  const Reading reading(*this);
  return !line720::PublicHostsAnswer(console, Services().writeLog);
}

std::string T720_SA_CHECK_INTERNET_CONNECTION::DeviceWanAddress() {
  KestrumConsole console = OpenConsole(Logins(2, 1, kReconnectMs, kReconnectMs));
  if (!console) return "-";
  const auto pause = [this](int ms) { return Pause(ms); };
  const Reading reading(*this);
  // The Reading guard is held for the whole exchange, and a missing address becomes "-", the same
  // mark Verdict uses.
  return line720::AskWanAddress(console, Services().writeLog, pause).value_or("-");
}
