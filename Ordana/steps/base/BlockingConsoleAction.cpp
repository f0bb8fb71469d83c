/*
 * Both OpenConsole forms pass the step's TimeOutMs to OpenBlockingSession, one for the current
 * device and one for a given device.
 */
#include "Ordana/steps/base/BlockingConsoleAction.h"

BlockingConsole BlockingConsoleAction::OpenConsole(ConnectPolicy policy) {
  return OpenBlockingSession(Device(), TimeOutMs(), std::move(policy));
}

BlockingConsole BlockingConsoleAction::OpenConsole(const ConsoleDevice& device,
                                                   ConnectPolicy policy) {
  return OpenBlockingSession(device, TimeOutMs(), std::move(policy));
}

BlockingConsole& BlockingConsoleAction::ConnectedOrAgain(BlockingConsole& console,
                                                         std::optional<BlockingConsole>& again,
                                                         ConnectPolicy policy) {
  // A connected console is returned as it is and again stays empty. Otherwise the new session is
  // held in again, so the returned reference lives only as long as again.
  if (console) return console;
  again.emplace(OpenConsole(std::move(policy)));
  return *again;
}

StepResult BlockingConsoleAction::Leave(BlockingConsole& console, const std::string& outcome) {
  // Closed before the outcome is built, so the device is left before the step's final log lines.
  console.Close();
  return StepResult::Outcome(outcome);
}
