/*
 * Shared helpers for the clone console steps: a login policy, the clone MAC read, and an ending
 * that names the outcome first, so its chain runs with the console open.
 */
#include "Ordana/steps/macclone/CloneConsoleAction.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/steps/shared/CloneMacReader.h"

ConnectPolicy CloneConsoleAction::CloneLogin(int attempts, int waitBeforeMs) const {
  return {.attempts = attempts,
          .waitBeforeMs = waitBeforeMs,
          .endBusyEvents = true,
          .logConnection = true,
          .exitCommand = ExitCommand()};
}

std::optional<std::string> CloneConsoleAction::ReadDeviceCloneMac(BlockingConsole& console) {
  const Reading reading(*this);
  std::optional<std::string> mac = clonemac::ReadCloneMac(console, Devices(), Services().writeLog);
  Log(mac ? "The device's clone MAC: " + *mac : "The device shows no clone MAC");
  return mac;
}

StepResult CloneConsoleAction::OutcomeThenClose(BlockingConsole& console,
                                                const std::string& outcome, int pauseMs) {
  // The chain this outcome starts runs here, before the console is closed.
  NameOutcome(outcome);
  if (pauseMs > 0) Services().waits->Wait(pauseMs);
  console.Close();
  // None, since the outcome was already named above.
  return StepResult::None();
}
