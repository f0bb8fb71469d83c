#include "Ordana/steps/router/TSASaveLoginPassword.h"

#include <stdexcept>

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASaveLoginPassword::Work() {
  if (Services().view) Services().view->SetGaugeMax(15);
  if (!OvTel || !ComList || !XMLChannel)
    throw std::runtime_error("the console session or the stores are not set up");
  TSetup& state = *Services().setup;
  exitCommand_ = diag::ExitCommand();
  const int connected = diag::ConsoleConnect(*OvTel, state, *Services().waits, exitCommand_);
  Services().waits->Wait(100);
  bool written = false;
  if (connected == 0) {
    XMLChannel->Save(state.StaticRouteNeeded);
    written = true;
    for (const std::string& line : ComList->GetLoginCommands()) {
      std::string reply;
      if (OvTel->SendCommandReply(line, 10000, reply) != 0) written = false;
      Services().writeLog(reply);
    }
  }
  OvTel->Disconnect();
  if (written) return StepResult::Outcome("DiagADSLStatus");
  // The diagnosis would run against a device that never got the login.
  return StepResult::Outcome(AddedOutcome(
      "DeviceNotResponse", "DiagADSLStatus",
      connected == 0 ? "the channel login was not taken by the device"
                     : "the channel login was not written: no connection to the device"));
}

std::string TSASaveLoginPassword::FailureOutcome() const {
  return AddedOutcome("DeviceNotResponse", "DiagADSLStatus", "the channel login was not written");
}
