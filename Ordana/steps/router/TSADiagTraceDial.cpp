/*
 * Dials the PPP channel once over the event-driven session. Work clears the four dial flags and
 * sends the dial command; OnValues reads the flags that the reply's masks set and picks the
 * outcome from them.
 */
#include "Ordana/steps/router/TSADiagTraceDial.h"

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/TSetup.h"

StepResult TSADiagTraceDial::Work() {
  TSetup& state = *Services().setup;
  Services().waits->Wait(500);
  const int channel = diag::DialChannelIndex(Devices());
  if (channel < 0) return StepResult::Outcome("CheckInternetConnection");
  const std::string command =
      diag::DeviceCommand(Devices(), "DIAG", "DIAL_CHANNEL") + " " + std::to_string(channel + 1);
  state.CallOutNotAllowed = false;
  state.IpcpOpened = false;
  state.ChapLoginFailed = false;
  state.RemoteNodeConnecting = false;
  Request(command, GetDialFailureMasks(), [this](bool) { OnValues(); });
  return StepResult::Later();
}

void TSADiagTraceDial::OnValues() {
  TSetup& state = *Services().setup;
  // Checked in a fixed order: call-out refused, then IPCP opened, then a CHAP login failure;
  // anything else goes on to the channel status polls.
  if (state.CallOutNotAllowed) return End("CALL_OUT_IS_NOT_ALLOWED");
  if (state.IpcpOpened) {
    diag::SetConsoleIdleTimeout(Devices(), *Services().setup, *Services().waits, SentHook());
    return End("InternetConnectionSuccess");
  }
  End(state.ChapLoginFailed ? "IncorrectLoginPassword" : "DiagChennalStatus");
}
