#include "Ordana/steps/routes/RouteConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

BlockingConsole RouteConsoleAction::LoginOnce() {
  return OpenConsole({.attempts = 1, .exitCommand = kExit});
}

std::optional<BlockingConsole> RouteConsoleAction::LoginWithPauses(const std::string& purpose) {
  for (int attempt = 1; attempt <= kLoginTries; ++attempt) {
    if (!Services().waits->Wait(kLoginPauseMs) || Stopped()) {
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

std::vector<std::string> RouteConsoleAction::ModelLines(
    const std::string& section, const std::string& key,
    const std::map<std::string, std::string>& values) const {
  std::string text;
  if (!Devices().Models().GetCommand(section, key, text) || text.empty()) return {};
  TComX command;
  command.AddLine(text);
  for (const auto& [name, value] : values) command.AddValue(name, value);
  return command.Expand();
}

bool RouteConsoleAction::SendLogged(BlockingConsole& console, const std::vector<std::string>& lines,
                                    std::string* lastReply) {
  int unanswered = 0;
  for (const std::string& line : lines) {
    std::string reply;
    if (console->SendCommand(line, reply)) {
      unanswered = 0;
      Services().writeLog("Telnet3 reply: " + reply);
      if (lastReply) *lastReply = reply;
      continue;
    }
    Services().writeLog("Telnet3: no answer to " + line);
    if (++unanswered >= kUnansweredInARow) {
      Services().writeLog("No answer to " + std::to_string(kUnansweredInARow) +
                          " lines in a row: nothing more is sent");
      return false;
    }
  }
  return true;
}
