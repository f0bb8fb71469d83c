/*
 * Watches the ADSL line come up. Work keeps one console slot in its own scope and hands it to the
 * helpers through console_, so Poll, SetModulation and DetectAdsl2Name share one session:
 * Connected opens it lazily, and it is released when Work returns. Poll writes AdslDiagState and
 * Watch reads it. Watch polls for up to two minutes while the state is 0 or 3, then tries gdmt and
 * t1.413 (skipping the chosen one), then the ADSL2 name the device reports. Finally it restores
 * the chosen modulation and maps the last state to an outcome.
 */
#include "Ordana/steps/router/TSADiagADSLStatus.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/router/DiagSessions.h"

namespace {

// Each Poll sends the status command up to six times and pauses waitMs before each send, so a 15 s
// poll can take about 6 × 15 = 90 s.
constexpr int kPollsPerRound = 6;
// Checked only after each Poll returns, so the first phase can run past two minutes by up to one
// poll.
constexpr qint64 kFirstPhaseMs = 2 * 60 * 1000;

}  // namespace

StepResult TSADiagADSLStatus::Work() {
  // Opened on the first poll; it leaves the device on every path out of the step.
  std::optional<BlockingConsole> console;
  // Points into Work's stack and is valid only while Watch runs.
  console_ = &console;
  const std::string outcome = Watch();
  if (!Stopped()) return StepResult::Outcome(outcome);
  Services().writeLog("Step " + Name + ": stopped, the line check ends");
  return StepResult::None();
}

std::string TSADiagADSLStatus::Watch() {
  TSetup& state = *Services().setup;
  state.AdslDiagState = 0;
  // A stop ends the watch too: Work names no outcome then.
  const auto over = [this, &state] { return Stopped() || state.AdslDiagState == 1; };
  IStepWaits& waits = *Services().waits;
  const QDateTime start = waits.Now();
  Poll(15000);
  while (!Stopped() && (state.AdslDiagState == 0 || state.AdslDiagState == 3) &&
         start.msecsTo(waits.Now()) <= kFirstPhaseMs)
    Poll(15000);
  // A stop also makes over() true, so "ADSLStatusUP" can be returned here; Work drops that outcome
  // when Stopped().
  if (over()) return "ADSLStatusUP";

  // Lowercased so that a chosen "GDMT" matches "gdmt" and that modulation is not tried again.
  const std::string chosen = AsciiLower(state.Modulation);
  const std::pair<const char*, int> others[] = {{"gdmt", 20000}, {"t1.413", 10000}};
  for (const auto& [modulation, waitMs] : others) {
    if (chosen == modulation) continue;
    SetModulation(modulation);
    if (!Stopped()) Poll(waitMs);
    if (over()) return "ADSLStatusUP";
  }
  SetModulation(DetectAdsl2Name());
  if (!Stopped()) Poll(10000);
  if (over()) return "ADSLStatusUP";

  SetModulation(state.Modulation);
  // Maps the last state: 2 is initialising, 0 is down, and 3 (no connection) or anything else is a
  // connection error.
  switch (state.AdslDiagState) {
    case 2:
      return "ADSLStatusInitializing";
    case 0:
      return "ADSLStatusDown";
    default:
      return "ADSLStatusConnectError";
  }
}

bool TSADiagADSLStatus::Connected() {
  std::optional<BlockingConsole>& console = *console_;
  // The first call emplaces the console; later calls let the existing session reopen itself by its
  // rounds.
  if (console) return console->ReopenByRounds();
  console.emplace(OpenConsole(diag::BlockingPolicy(ExitCommand())));
  return static_cast<bool>(*console);
}

void TSADiagADSLStatus::Poll(int waitMs) {
  TSetup& state = *Services().setup;
  state.AdslDiagState = [&]() -> uint8_t {
    if (!Connected()) {
      // A device that refuses at once would otherwise be called without a pause for two minutes.
      Services().waits->Wait(waitMs);
      return 3;
    }
    BlockingConsole& console = **console_;
    const std::string status = ModelCommand("DIAG", "CURRENT_MODEM_STATUS").value_or("");
    std::string reply;
    // Opened once per Poll, before the status rounds.
    console.Send("wan adsl open", reply, 20000);
    for (int i = 0; i < kPollsPerRound; ++i) {
      // Stopped: Work ends the step once this poll returns.
      if (Stopped() || !Pause(waitMs)) return 0;
      console.Send(status, reply, 10000);
      // A case-sensitive match on " up" with its leading space; the initialising check below
      // lowercases the reply first.
      if (reply.find(" up") != std::string::npos) break;
    }
    const bool up = reply.find(" up") != std::string::npos;
    // Judged on the last status reply only: for example, a reply containing "Initializing" gives
    // 2, and one with neither word gives 0.
    if (!up && AsciiLower(reply).find("initializing") == std::string::npos) return 0;
    if (Services().view)
      Services().view->SetTitleLine(TitleLine::MSName, QStringLiteral("Идет установка соединения"));
    return up ? 1 : 2;
  }();
}

void TSADiagADSLStatus::SetModulation(const std::string& modulation) {
  if (Stopped() || !Connected()) return;
  const std::string command =
      diag::CutAtPlaceholder(ModelCommand("MODULATION", "MODULATION").value_or(""));
  // The line is closed before the modulation is changed and reopened after it, so the new mode
  // takes effect on the open.
  SendLines(**console_, {"wan adsl close", command + modulation, "wan adsl open"},
            {.onCancel = OnCancel::Finish, .logReplies = false});
}

std::string TSADiagADSLStatus::DetectAdsl2Name() {
  // "adsl2plus" is also the fallback when the reply names no ADSL2 mode.
  if (Stopped() || !Connected()) return "adsl2plus";
  BlockingConsole& console = **console_;
  const std::string command =
      diag::CutAtPlaceholder(ModelCommand("MODULATION", "MODULATION").value_or(""));
  std::string reply;
  console.Send(command, reply);
  if (std::string name = diag::Adsl2Name(reply); !name.empty()) return name;
  // A second attempt: the command is resent, and if that send fails and a reconnect succeeds it is
  // sent once more.
  if (!console.Send(command, reply) && console.Reconnect()) console.Send(command, reply);
  const std::string name = diag::Adsl2Name(reply);
  return name.empty() ? "adsl2plus" : name;
}
