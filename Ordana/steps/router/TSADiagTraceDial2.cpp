/*
 * Work first leaves any kept blocking session, then ends with success at once if the PC reaches
 * the Internet by name. Otherwise it records the routed channel's ping address, runs Trace in a
 * console slot that Work owns, and passes Trace's outcome through Finish. Trace switches the node
 * to dial on demand and runs up to kRounds rounds: log on (first round only), drop, dial, then
 * judge the reply to a name query. Finish restores the node whenever the console slot was filled
 * and releases the chain hold only when the restore succeeds. It also turns a failing outcome into
 * success when the PC now reaches the Internet. Cancelled covers cancel, Ending and an awaited
 * stop; Ending alone makes Work name no outcome.
 */
#include "Ordana/steps/router/TSADiagTraceDial2.h"

#include <stdexcept>

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"

StepResult TSADiagTraceDial2::Work() {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  exitCommand_ = diag::ExitCommand(Devices());
  // The 3 s pause is taken only when a kept session was actually left.
  if (Sessions().LeaveKeptBlocking(exitCommand_)) waits.Wait(3000);
  if (Services().pc.internetByName()) {
    diag::SetConsoleIdleTimeout(Devices(), state, waits, SentHook());
    return StepResult::Outcome("InternetConnectionSuccess");
  }
  state.NailedUp = true;
  for (const auto& channel : Devices().Providers().ChannelList)
    if (diag::IsRoutedChannel(*channel)) state.ProviderAddress = channel->PING_ADDRESS;
  // An error on the way leaves the device too: the session goes with the step's scope.
  std::optional<dialtrace::TraceConsole> console;
  const std::string outcome = Finish(console, Trace(console));
  // Exit or the wizard ending: the channel is set back, and nothing follows.
  if (Ending()) return StepResult::None();
  return StepResult::Outcome(outcome);
}

std::string TSADiagTraceDial2::NameQuery() {
  const TSetup& state = *Services().setup;
  // The reachability host is passed as a lambda, so it is built only if QueryHost calls it.
  const std::string host = dialtrace::QueryHost(
      state.ProviderAddress, [&state] { return ReachabilityTargets::FromSetup(state).QueryHost; },
      [this](const std::string& line) { Services().writeLog(line); });
  return diag::DeviceCommand(Devices(), "DIAG", "IP_DNS_QUERY_NAME") + " " + host;
}

std::string TSADiagTraceDial2::Trace(std::optional<dialtrace::TraceConsole>& console) {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  const auto command = [this](const std::string& section, const std::string& key) {
    return diag::DeviceCommand(Devices(), section, key);
  };
  const std::string query = NameQuery();
  // Stored before the console opens, because Finish needs it to set the log back even when Trace
  // returns early.
  logOff_ = command("DIAG2", "SYS_LOG_OFF");
  // Checked before the console is opened, so this error leaves the console slot empty and Finish
  // has nothing to restore.
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  ConnectPolicy policy = diag::ConsolePolicy(exitCommand_, 3000);
  policy.logConnection = true;
  console.emplace(Sessions().OpenKestrum(*state.CurrentDevice, std::move(policy)));
  waits.Wait(100);
  // The slot is filled even when the open failed, so Finish still finds a console on this early
  // return.
  if (!*console || Cancelled()) return "InternetConnectionNotSuccess";

  // From the node's rewrite to its restore the trace is one write: a stop asked meanwhile ends
  // the rounds and waits for the node set back. The record names the node dialling on demand
  // until then.
  WritingUntilDone(DeviceWrite::Kind::Batch);
  const NamedLines named(*this);
  // The hold is recorded before any on-demand line is sent; Finish releases it only after a
  // successful restore.
  Chain().Holds(addedtexts::kChainNodeOnDemand);
  for (const std::string& line : dialtrace::OnDemandLines(command))
    Services().writeLog(console->Send(line));

  const std::string logOn = command("DIAG2", "SYS_LOG_ON");
  const TPVC* ppp = diag::DialChannel(Devices());
  const bool pppoe = ppp && AsciiLower(ppp->ENCAPSULATION) == "pppoe";
  const std::string drop =
      !ppp ? std::string() : command("DIAG2", pppoe ? "POE_DROP" : "MPOA_DROP");
  const auto labels = dialtrace::Labels::Of([&](const char* key) { return command("CONST", key); });
  const std::string& chap = labels.chap;
  state.NailedUp = true;
  EventPump().Pump();

  for (int round = 0; round < dialtrace::kRounds; ++round) {
    // The first round waits 5 s and later rounds 20 s, plus 3 s after each drop.
    waits.Wait(round == 0 ? 5000 : 20000);
    if (Cancelled()) return "InternetConnectionNotSuccess";
    // The log is turned on in round 0 only; a reply containing the CHAP label ends the trace as a
    // wrong login.
    if (round == 0 && diag::Contains(console->Send(logOn), chap)) return "IncorrectLoginPassword";
    if (Cancelled()) return "InternetConnectionNotSuccess";
    if (diag::Contains(console->Send(drop), chap)) return "IncorrectLoginPassword";
    waits.Wait(3000);
    if (Cancelled()) return "InternetConnectionNotSuccess";
    // Models whose dialect dials by device use "device dial 1"; others dial the PPPoE channel by
    // name, and PvcName keeps its earlier value when no dial channel is found.
    if (state.CurrentDevice && ModelDialectOf(state.CurrentDevice->Model).dialsByDevice) {
      console->Dial("device dial 1");
    } else {
      if (const int index = diag::DialChannelIndex(Devices()); index >= 0)
        state.PvcName = diag::DialChannelName(index);
      console->Dial("poe dial \"" + state.PvcName + "\"");
    }
    if (Cancelled()) return "InternetConnectionNotSuccess";
    // A round without a verdict goes on to the next one.
    if (auto verdict = dialtrace::RoundVerdict(console->Send(query), labels, round))
      return *verdict;
  }
  return "InternetConnectionNotSuccess";
}

ConsoleSessions TSADiagTraceDial2::Sessions() {
  return ConsoleSessions(
      Devices(), *Services().waits, [this](const std::string& line) { Services().writeLog(line); },
      {}, SentHook());
}

bool TSADiagTraceDial2::Cancelled() const {
  // Includes Ending, so exit or the wizard ending also stops the rounds and blocks Finish's
  // success fallback.
  return Services().setup->CancelRequested || Ending() || StopAwaited();
}

bool TSADiagTraceDial2::Ending() const {
  return Services().setup->EndRequested || Services().exitFlag;
}

std::string TSADiagTraceDial2::Finish(std::optional<dialtrace::TraceConsole>& console,
                                      const std::string& outcome) {
  if (console) {
    const NamedLines named(*this);
    if (console->Restore(logOff_, [this](const std::string& line) { Services().writeLog(line); }))
      Chain().Released(addedtexts::kChainNodeOnDemand);
    console.reset();
  }
  // Not applied after a cancel: a cancelled trace keeps its own outcome even when the Internet now
  // answers.
  if (outcome != "InternetConnectionSuccess" && !Cancelled() && Services().pc.internetByName()) {
    diag::SetConsoleIdleTimeout(Devices(), *Services().setup, *Services().waits, SentHook());
    return "InternetConnectionSuccess";
  }
  return outcome;
}
