#include "Ordana/steps/router/TSADiagADSLStatus.h"

#include <stdexcept>

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kPollsPerRound = 6;
constexpr int kTimeOutMs = 50000;
constexpr qint64 kFirstPhaseMs = 2 * 60 * 1000;

}  // namespace

StepResult TSADiagADSLStatus::Work() {
  TSetup& state = *Services().setup;
  state.AdslDiagState = 0;
  session_ = &Devices().Blocking();
  exitCommand_ = diag::ExitCommand(Devices());
  statusCommand_ = diag::DeviceCommand(Devices(), "DIAG", "CURRENT_MODEM_STATUS");

  IStepWaits& waits = *Services().waits;
  const QDateTime start = waits.Now();
  Poll(15000);
  if (Stopped()) return Stop();
  while ((state.AdslDiagState == 0 || state.AdslDiagState == 3) &&
         start.msecsTo(waits.Now()) <= kFirstPhaseMs) {
    Poll(15000);
    if (Stopped()) return Stop();
  }
  if (state.AdslDiagState == 1) return StepResult::Outcome("ADSLStatusUP");

  const std::string chosen = AsciiLower(state.Modulation);
  const std::pair<const char*, int> others[] = {{"gdmt", 20000}, {"t1.413", 10000}};
  for (const auto& [modulation, waitMs] : others) {
    if (chosen == modulation) continue;
    SetModulation(modulation);
    if (Stopped()) return Stop();
    Poll(waitMs);
    if (Stopped()) return Stop();
    if (state.AdslDiagState == 1) return StepResult::Outcome("ADSLStatusUP");
  }
  SetModulation(DetectAdsl2Name());
  if (Stopped()) return Stop();
  Poll(10000);
  if (Stopped()) return Stop();
  if (state.AdslDiagState == 1) return StepResult::Outcome("ADSLStatusUP");

  SetModulation(state.Modulation);
  session_->Disconnect(exitCommand_);
  switch (state.AdslDiagState) {
    case 2:
      return StepResult::Outcome("ADSLStatusInitializing");
    case 0:
      return StepResult::Outcome("ADSLStatusDown");
    default:
      return StepResult::Outcome("ADSLStatusConnectError");
  }
}

bool TSADiagADSLStatus::Connect() {
  return diag::BlockingConnect(Devices(), *Services().setup, *Services().waits, kTimeOutMs,
                               exitCommand_);
}

StepResult TSADiagADSLStatus::Stop() {
  Services().writeLog("Step " + Name + ": stopped, the line check ends");
  session_->Disconnect(exitCommand_);
  return StepResult::None();
}

void TSADiagADSLStatus::ShowConnecting() {
  if (Services().view)
    Services().view->SetTitleLine(TitleLine::MSName, QStringLiteral("Идет установка соединения"));
}

void TSADiagADSLStatus::Poll(int waitMs) {
  TSetup& state = *Services().setup;
  state.AdslDiagState = [&]() -> uint8_t {
    if (!Connect()) {
      // A device that refuses at once would otherwise be called without a pause for two minutes.
      Services().waits->Wait(waitMs);
      return 3;
    }
    std::string reply;
    session_->SendCommandR("wan adsl open", reply, 20000);
    for (int i = 0; i < kPollsPerRound; ++i) {
      // Stopped: Work ends the step once this poll returns.
      if (Stopped() || !Pause(waitMs)) return 0;
      session_->SendCommandR(statusCommand_, reply, 10000);
      if (reply.find(" up") != std::string::npos) {
        ShowConnecting();
        return 1;
      }
    }
    if (AsciiLower(reply).find("initializing") == std::string::npos) return 0;
    ShowConnecting();
    return 2;
  }();
}

void TSADiagADSLStatus::SetModulation(const std::string& modulation) {
  if (!Connect()) return;
  const std::string command =
      diag::CutAtPlaceholder(diag::DeviceCommand(Devices(), "MODULATION", "MODULATION"));
  std::string reply;
  session_->SendCommand("wan adsl close", reply);
  session_->SendCommand(command + modulation, reply);
  session_->SendCommand("wan adsl open", reply);
}

std::string TSADiagADSLStatus::DetectAdsl2Name() {
  if (!Connect()) return "adsl2plus";
  const std::string command =
      diag::CutAtPlaceholder(diag::DeviceCommand(Devices(), "MODULATION", "MODULATION"));
  const auto named = [](const std::string& reply) -> std::string {
    const std::string lower = AsciiLower(reply);
    if (lower.find("adsl2plus") != std::string::npos) return "adsl2plus";
    if (lower.find("adsl2+") != std::string::npos) return "adsl2+";
    return {};
  };
  std::string reply;
  session_->SendCommand(command, reply);
  if (std::string name = named(reply); !name.empty()) return name;
  if (!session_->SendCommand(command, reply)) {
    session_->Disconnect(exitCommand_);
    session_->Connect(session_->LastParams());
    session_->SendCommand(command, reply);
  }
  const std::string name = named(reply);
  return name.empty() ? "adsl2plus" : name;
}
