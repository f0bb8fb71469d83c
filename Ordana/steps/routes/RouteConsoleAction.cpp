/*
 * Opens the routes' consoles through OpenConsole with kExit as the exit command, either once
 * without waiting or with pauses and retries. It sends lines after a paused login under
 * RoutePolicy.
 */
#include "Ordana/steps/routes/RouteConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/TSetup.h"

BlockingConsole RouteConsoleAction::LoginOnce() {
  return OpenConsole({.attempts = 1, .exitCommand = kExit});
}

std::optional<BlockingConsole> RouteConsoleAction::LoginWithPauses(const std::string& purpose) {
  // kLoginTries logins in all: one attempt plus kLoginTries - 1 retries, each kLoginPauseMs apart,
  // with a kLoginPauseMs wait before the first.
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = kLoginTries - 1,
                                         .retryDelayMs = kLoginPauseMs,
                                         .waitBeforeMs = kLoginPauseMs,
                                         .waitBeforeStops = true,
                                         .exitCommand = kExit});
  if (console) return console;
  // OpenCut tells a stopped open from one that ran out of tries, so the log names the cause.
  if (console.OpenCut())
    Log("Login to " + purpose + " stopped by the user or the wizard's end");
  else
    Log("No login to " + purpose + " after " + std::to_string(kLoginTries) + " tries");
  return std::nullopt;
}

std::optional<consolelines::SentLines> RouteConsoleAction::SendAfterLogin(
    const std::string& purpose, const std::vector<std::string>& lines) {
  std::optional<BlockingConsole> console = LoginWithPauses(purpose);
  if (!console) return std::nullopt;
  const SentLines sent = SendLines(*console, lines, RoutePolicy());
  // The console is closed after the lines, before the result goes back to the caller.
  console->Close();
  return sent;
}
