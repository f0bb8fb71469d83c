#include "Ordana/steps/line9108/T9108_SA_CheckInternetConnection.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/FactoryPassword.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kBeforePcMs = 3000;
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
  // A poll the router leaves unanswered costs a new session; the polls stay counted.
  const std::optional<int> ppp = PollWanState(
      {{"WAN", "STATUS"}, "PPP state", LineFailure::ReconnectAndSkip},
      [](const std::string& first) { return std::make_unique<line9108::PppStatePoll>(first); },
      ended);
  if (!ppp) return *ended;
  if (*ppp == 5) return StepResult::Outcome("STATUS_5");
  if (!Pause(kBeforePcMs)) return LoggedStop("before the PC's checks");
  return CheckFromPc(*ppp);
}

StepResult T9108_SA_CheckInternetConnection::CheckFromPc(int pppState) {
  const bool ethernet = Services().setup->WanType == line9108::kEthernet;
  const internetcheck::Verdict verdict = VerdictOrStop(
      pppState, ethernet, line9108::VerdictNames(),
      {.reachesByName = [this] { return DevicePing(); },
       .wanAddress =
           [this, ethernet] {
             return ReadWanAddress("WAN", "WAN_STATUS", !ethernet, line9108::ReadWanAddress);
           }});
  switch (verdict.stoppedAt) {
    case internetcheck::VerdictStop::PcPings:
      return LoggedStop("while the PC's pings were tried");
    case internetcheck::VerdictStop::RouterPings:
      return LoggedStop("while the router's pings were tried");
    case internetcheck::VerdictStop::WanAddress:
      return LoggedStop("while the router's WAN address was read");
    case internetcheck::VerdictStop::None:
      break;
  }
  if (verdict.outcome == "InternetConnectionSuccess") {
    ResetSuperName();
    InternetWorks();
  } else if (verdict.outcome == "DeviceNotResponse") {
    Log("The router does not answer: no WAN address");
  }
  return StepResult::Outcome(verdict.outcome);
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
  return RouterPingsAnswered(pings, kPingAnswered);
}

void T9108_SA_CheckInternetConnection::ResetSuperName() {
  // The super user's password goes back to the factory one only where the settings ask.
  if (!Services().setup->ResetSuperName) return;
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) return;
  const SentLines sent =
      SendLines(console, {std::string(kSuperName) + " " + ConfiguredFactoryPassword()},
                {.timeOutMs = kSuperNameMs, .logReplies = false});
  // The router's super user now has the factory password: the chain's last words say so.
  if (sent) Chain().FactoryPassword(true);
}
