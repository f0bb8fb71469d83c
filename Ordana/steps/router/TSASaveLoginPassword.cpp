/*
 * Opens the Kestrum session with the model's exit command, saves the channel file, then sends the
 * login commands with a ten-second time-out per line. Only a send with no failed line goes
 * straight to the diagnosis. A missing session or a refused line adds a "DeviceNotResponse"
 * outcome whose text tells which one happened.
 */
#include "Ordana/steps/router/TSASaveLoginPassword.h"

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASaveLoginPassword::Work() {
  bool connected = false;
  bool written = false;
  {
    KestrumConsole console = OpenConsole(diag::ConsolePolicy(diag::ExitCommand(Devices())));
    Services().waits->Wait(100);
    connected = static_cast<bool>(console);
    if (connected) {
      // The channel file is saved only once a session is open.
      Devices().Channels().Save(Services().setup->StaticRouteNeeded);
      const SentLines sent = SendLines(console, Devices().Commands().GetLoginCommands(),
                                       {.timeOutMs = 10000, .onCancel = OnCancel::Finish});
      written = sent.failedLine.empty();
    }
  }
  if (written) return StepResult::Outcome("DiagADSLStatus");
  // The diagnosis would run against a device that never got the login.
  return StepResult::Outcome(
      AddedOutcome("DeviceNotResponse", "DiagADSLStatus",
                   connected ? "the channel login was not taken by the device"
                             : "the channel login was not written: no connection to the device"));
}

std::string TSASaveLoginPassword::FailureOutcome() const {
  return AddedOutcome("DeviceNotResponse", "DiagADSLStatus", "the channel login was not written");
}
