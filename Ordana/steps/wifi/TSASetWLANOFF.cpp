/*
 * Switches the device's Wi-Fi off over the event-driven session. Work marks the state, sends the
 * model's WLAN/OFF lines and returns Later. The session's callbacks then name the outcome through
 * Finish, which detaches them first.
 */
#include "Ordana/steps/wifi/TSASetWLANOFF.h"

#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet2.h"

StepResult TSASetWLANOFF::Work() {
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(15);
  TSetup& state = *Services().setup;
  // WlanOff is set before any early return, so the state records Wi-Fi as off even when a firmware
  // update is pending and nothing is sent.
  state.WlanOff = true;
  if (state.NeedFirmwareUpdate) return StepResult::Outcome("Next");
  if (!ComList || !Telnet2) throw std::runtime_error("the console session is not set up");
  const std::vector<std::string> lines = ComList->AddCommands("WLAN", "OFF");
  if (lines.empty()) {
    Services().writeLog("No command WLAN/OFF for " + state.Model + ": nothing to send");
    return StepResult::Outcome(
        AddedOutcome("DeviceNotSupported", FailureOutcome(), "the model has no command for it"));
  }
  TTelnet2& session = *Telnet2;
  // Each callback captures this and runs through HandleEvent. Finish clears them, so an event that
  // arrives after the outcome cannot reach the step.
  session.OnFinish = [this] { HandleEvent([this] { Finish("Next"); }); };
  session.OnError = [this](int code) {
    HandleEvent([this, code] { Failed("console error " + std::to_string(code)); });
  };
  session.OnTimeout = [this] { HandleEvent([this] { Failed("no answer in time"); }); };
  session.OnLoginFailed = [this] {
    HandleEvent([this] { Failed("the device refused the login"); });
  };
  // If sending fails, the outcome is named at once through Failed; Later is still returned.
  if (!session.SendCommands(lines)) Failed("the lines could not be sent");
  return StepResult::Later();
}

std::string TSASetWLANOFF::FailureOutcome() const {
  return AddedOutcome("DeviceNotResponse", "Next", "Wi-Fi off failed");
}

void TSASetWLANOFF::Failed(const std::string& reason) {
  // Leads to "DeviceNotResponse" where the scenario has it, otherwise to "Next", with the reason
  // carried in the text.
  Finish(AddedOutcome("DeviceNotResponse", "Next", "Wi-Fi off: " + reason));
}

// The session outlives the step: its events must not reach the step after the outcome.
void TSASetWLANOFF::Finish(const std::string& outcome) {
  // With no session there are no callbacks to clear.
  if (TTelnet2* session = Telnet2) {
    session->OnFinish = nullptr;
    session->OnError = nullptr;
    session->OnTimeout = nullptr;
    session->OnLoginFailed = nullptr;
  }
  NameOutcome(outcome);
}
