#include "Ordana/steps/routes/RouteConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/TSetup.h"

BlockingConsole RouteConsoleAction::LoginOnce() {
  return OpenConsole({.attempts = 1, .exitCommand = kExit});
}

std::optional<BlockingConsole> RouteConsoleAction::LoginWithPauses(const std::string& purpose) {
  for (int attempt = 1; attempt <= kLoginTries; ++attempt) {
    if (!Pause(kLoginPauseMs)) {
      Services().writeLog("Login to " + purpose + " stopped by the user or the wizard's end");
      return std::nullopt;
    }
    BlockingConsole console = LoginOnce();
    if (console) return console;
  }
  Services().writeLog("No login to " + purpose + " after " + std::to_string(kLoginTries) +
                      " tries");
  return std::nullopt;
}
