/*
 * Runs the WAN Internet check. Work logs in and reads the cable. It then either pings from the PC
 * at once, when the model has no state command or the WAN is static, or goes through
 * PollProtocolState, whose settled state picks the ping plan through PingsAfter. QueryState sends
 * one state query and reconnects once if the send fails. Every stop comes back up to Work as a
 * nullopt outcome, and Work then names no outcome. TriesLeft and History are reset at the start of
 * each run and filled as it goes.
 */
#include "Ordana/steps/wancheck/TSACheckInternetConnectionWAN.h"

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kLoginWaitMs = 5000;
constexpr int kLoginRetries = 3;
constexpr int kRelogWaitMs = 3000;
constexpr int kRelogRetries = 2;
constexpr int kPollingGauge = 300;
constexpr int kPollBoundMs = 150000;
constexpr int kPollWaitMs = 15000;

}  // namespace

StepResult TSACheckInternetConnectionWAN::Work() {
  const TSetup& state = *Services().setup;
  // Reset here so a rerun starts with all its tries and an empty state history.
  TriesLeft = wancheck::kPingTries;
  History.clear();
  // The console is held in an optional so PollProtocolState can replace it with a fresh login.
  // This first login gets 3 retries, 5 s apart.
  std::optional<BlockingConsole> console(
      OpenConsole(Logins(1, kLoginRetries, kLoginWaitMs, kLoginWaitMs)));
  Outcome outcome;
  if (!Stopped()) {
    // A failed login does not end the check. The cable then counts as linked, and the state poll
    // logs in again.
    if (*console) {
      if (!ReadCable(*console, {.logMissing = false, .logReplies = false}).linked)
        outcome = "WAN_CableNotConnected";
    } else {
      Log("Step " + Name + ": no login, the cable is not checked");
    }
  }
  const std::string stateCommand = ModelCommand("CH_INTERNET", "CH_PROTOCOL").value_or("");
  // A stop asks nothing more of the device or the PC; a known cause ends the check here.
  if (!Stopped() && !outcome) {
    // With no state command, or with a fixed address, no state is polled. The console is closed
    // before the full PC pings, which last up to 2 min.
    if (stateCommand.empty() || state.WanIpSettings.Static) {
      console->Close();
      outcome = CheckByPing();
    } else {
      SetGaugeMax(kPollingGauge);
      outcome = PollProtocolState(console, stateCommand);
    }
  }
  // This close covers the polling path, a cable outcome and a stop, so no path leaves the console
  // open.
  console->Close();
  if (!outcome) {
    Log("Step " + Name + ": stopped, the Internet check ends");
    return StepResult::None();
  }
  return StepResult::Outcome(*outcome);
}

std::string TSACheckInternetConnectionWAN::QueryState(BlockingConsole& console,
                                                      const std::string& command) {
  std::string reply;
  const Reading reading(*this);
  if (console.Send(command, reply)) return reply;
  Log("Step " + Name + ": the state query failed, logging in again");
  reply.clear();
  if (console.Reconnect()) console.Send(command, reply);
  return reply;
}

TSACheckInternetConnectionWAN::Outcome TSACheckInternetConnectionWAN::PollProtocolState(
    std::optional<BlockingConsole>& console, const std::string& command) {
  // A console whose login failed, or that was lost during the cable read, is replaced by a new
  // login with 2 retries, 3 s apart.
  if (!*console || !console->StillConnected()) {
    console.reset();
    console.emplace(OpenConsole(Logins(1, kRelogRetries, kRelogWaitMs)));
    if (Stopped()) return std::nullopt;
    if (!*console) {
      Log("Step " + Name + ": no login for the state query, pinging instead");
      console->Close();
      return CheckByPing();
    }
  }
  if (!internetcheck::PollUntilSettled(
          *Services().waits, kPollBoundMs, kPollWaitMs, ModelStateMarkers("CH_INTERNET_ANSWER"),
          [&] { return QueryState(*console, command); }, [this](int ms) { return Pause(ms); },
          History))
    return std::nullopt;
  console->Close();

  // SettledState turns History into one state. For example, a settled 3 gives no pings and the
  // outcome STATUS_3, with the mode letter added by ModeOutcome.
  const int settled = internetcheck::SettledState(History);
  Log("Step " + Name + ": WAN states " + internetcheck::HistoryText(History) + ", settled on " +
      std::to_string(settled));
  if (const std::optional<wancheck::PcPings> pings = wancheck::PingsAfter(settled))
    return CheckByPing(*pings);
  return ModeOutcome("STATUS_" + std::to_string(settled));
}

TSACheckInternetConnectionWAN::Outcome TSACheckInternetConnectionWAN::CheckByPing(
    const wancheck::PcPings& pings) {
  const std::optional<bool> reached = PingFromPc(pings);
  if (!reached) return std::nullopt;
  // The report carries the ping result, success or failure, and is written before the outcome is
  // named.
  if (pings.reported) internetcheck::ReportEthernetWan(Services(), Devices().Providers(), *reached);
  if (*reached) return "InternetConnectionSuccess";
  return ModeOutcome(pings.failure);
}

std::optional<bool> TSACheckInternetConnectionWAN::PingFromPc(const wancheck::PcPings& pings) {
  // Reset on each call, so the public TriesLeft shows the tries left from the latest pings.
  TriesLeft = wancheck::kPingTries;
  const internetcheck::TimeBound bound(*Services().waits, pings.boundMs);
  if (!Pause(pings.firstWaitMs)) return std::nullopt;
  // Full plan: a 10 s first wait plus five 10 s waits is 60 s of the 120 s bound. Short plan: 3 s
  // plus five 8 s waits is 43 s of 60 s. Usually the tries run out first, and the bound ends the
  // loop only when the pings themselves take long.
  while (TriesLeft > 0 && bound.Open()) {
    if (!Pause(pings.waitMs)) return std::nullopt;
    if (internetcheck::CheckInternetFromPc(Services())) return true;
    // A stop that comes during a failed ping gives nullopt, not false, so no failure outcome is
    // named.
    if (Stopped()) return std::nullopt;
    --TriesLeft;
  }
  return false;
}
