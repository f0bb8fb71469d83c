#pragma once
// Base of the actions that learn the provider's gateway from the device and write the routes to
// it. Both log in again after the device restarted its WAN side or while it may still be busy:
// each login comes after a 30 s wait, at most kLoginTries of them, and the user's cancel or the
// wizard's end stops the tries at once. Each line's reply goes to the log.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class RouteConsoleAction : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  static constexpr int kLoginTries = 10;
  static constexpr int kLoginPauseMs = 30000;
  // The routes' console is left with this line, whatever the model's exit command.
  static constexpr const char* kExit = "exit";

 protected:
  // One login, no wait before it.
  BlockingConsole LoginOnce();
  // Logins each after kLoginPauseMs until one succeeds; nothing after kLoginTries or once the
  // user cancelled or the wizard ends (the log says which).
  std::optional<BlockingConsole> LoginWithPauses(const std::string& purpose);
  // The model's console lines of section/key with "<name>" placeholders filled from values;
  // empty when the model has no such command. Throws CommandValueError for a value with a
  // control character.
  std::vector<std::string> ModelLines(const std::string& section, const std::string& key,
                                      const std::map<std::string, std::string>& values = {}) const;
  // Sends the lines, logging each reply; false when the device left kUnansweredInARow lines in
  // a row unanswered (the rest is not sent). The reply of the last line answered goes to reply.
  bool SendLogged(BlockingConsole& console, const std::vector<std::string>& lines,
                  std::string* reply = nullptr);
};
