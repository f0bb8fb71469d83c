#pragma once
// Base of the actions that learn the provider's gateway from the device and write the routes to
// it. Both log in again after the device restarted its WAN side or while it may still be busy:
// each login comes after a 30 s wait, at most kLoginTries of them, and the user's cancel or the
// wizard's end stops the tries at once.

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
  // The lines sent by RoutePolicy once a login of LoginWithPauses(purpose) succeeded, the console
  // left after them; none without a login.
  std::optional<SentLines> SendAfterLogin(const std::string& purpose,
                                          const std::vector<std::string>& lines);
  // The lines in order, each reply logged; a silent device ends them after kUnansweredInARow
  // lines in a row. Once begun they are not cut by a cancel.
  static SendPolicy RoutePolicy() { return {.onCancel = OnCancel::Finish, .countIgnored = true}; }
};
