/*
 * Opens Kestrum sessions for the current device or a given one and builds the usual connect
 * policy. Read and Send each send one line, log the whole reply text and return the console's
 * result code.
 */
#include "Ordana/steps/base/ConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

KestrumConsole ConsoleAction::OpenConsole(ConnectPolicy policy) {
  return OpenConsole(Device(), std::move(policy));
}

KestrumConsole ConsoleAction::OpenConsole(const ConsoleDevice& device, ConnectPolicy policy) {
  return OpenKestrumSession(device, std::move(policy));
}

ConnectPolicy ConsoleAction::UsualPolicy(int retries, int retryDelayMs) const {
  // Always two attempts with the step's exit command, and console events are pumped while
  // connecting; the caller supplies the retries and their delay.
  return {.attempts = 2,
          .retries = retries,
          .retryDelayMs = retryDelayMs,
          .exitCommand = ExitCommand(),
          .progress = PumpConsoleEvents};
}

int ConsoleAction::Read(KestrumConsole& console, const std::string& line, int timeOut,
                        std::string* reply) {
  // The Reading object lasts only for the Send call; apart from it, Read is the same as Send.
  const Reading reading(*this);
  return Send(console, line, timeOut, reply);
}

int ConsoleAction::Send(KestrumConsole& console, const std::string& line, int timeOut,
                        std::string* reply) {
  std::string text;
  const int result = console.Send(line, timeOut, text);
  // The reply is logged whatever the result code and is copied out only when reply is not null.
  Services().writeLog(text);
  if (reply) *reply = text;
  return result;
}
