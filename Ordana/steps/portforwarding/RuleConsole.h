#pragma once
// What the rule dialects need of the device's console: a command sent with its time-out (its
// reply, or none when it failed), sent slowly or until a text shows, the model's commands, the
// step's waits and log. A thin adapter over the one line sender (LineSender): each command is a
// line with its policy, so resending, the rule for a silent device and the logging of replies
// are the sender's. Qt-free: the set-up steps hand in their session, a test a table channel.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Ordana/device/console/ConsoleChannel.h"
#include "Ordana/device/console/LineSender.h"

namespace portforwarding {

struct Command {
  // Empty: a line end alone, as a listing's pager asks for its next page.
  std::string line;
  int timeOutMs = 30000;
  // Sent again once when the first sending failed (unanswered or cut).
  bool resend = false;
  // Waited for instead of the prompt (empty: the prompt).
  std::string waitFor;
  // A pause after each character sent (0: at once).
  int charPauseMs = 0;
  // Only the prompt is waited for and the line itself is logged, not the reply.
  bool promptOnly = false;
  // The reply is not logged: the caller logs it with what it read from it.
  bool quiet = false;
};

class RuleConsole {
 public:
  // The model's command (section, key) as its console line; none when the model has none.
  using CommandLookup =
      std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;
  struct Calls {
    CommandLookup command;
    // Waits; false when the wait was cut.
    std::function<bool(int ms)> pause;
    // Cancel, exit or the wizard's end: nothing more is sent (each command counts as
    // unanswered).
    std::function<bool()> stopped;
    std::function<void(const std::string&)> log;
    // The model's name (of its record in the model database).
    std::function<std::string()> model;
  };

  RuleConsole(ConsoleChannel& channel, Calls calls) : channel_(channel), calls_(std::move(calls)) {}

  // Sends the command through the line sender, once more when it asks for it and the first
  // sending failed; its reply, none when it failed. A wait for a text that never showed (a
  // listing whose every entry is in use lacks "Available") that ended with the device's text
  // received still reads what came; only silence or a dropped session leaves a line unanswered.
  // After kUnansweredInARow commands in a row failed the device counts as gone: nothing more is
  // sent (every later command fails at once), so a silent device costs a few time-outs, not one
  // per line left. The console logs each reply (or the line of a promptOnly command) unless the
  // command is quiet.
  std::optional<std::string> Send(const Command& command);
  // The text of the model's command (section, key); none when the model has none.
  std::optional<std::string> ModelCommand(const std::string& section, const std::string& key) {
    return calls_.command ? calls_.command(section, key) : std::nullopt;
  }
  // The model's name (of its record in the model database).
  std::string ModelName() const { return calls_.model ? calls_.model() : std::string(); }
  // Waits; false when the wait was cut.
  bool Pause(int ms) { return calls_.pause ? calls_.pause(ms) : true; }
  void Log(const std::string& text) {
    if (calls_.log) calls_.log(text);
  }

  // Commands that failed (after their second sending); whether the device counts as gone.
  int Unanswered() const { return unanswered_; }
  bool GaveUp() const { return inARow_ >= kUnansweredInARow; }

  static constexpr int kUnansweredInARow = kLinesUnansweredInARow;

 private:
  ConsoleChannel& channel_;
  Calls calls_;
  int unanswered_ = 0;
  int inARow_ = 0;
};

}  // namespace portforwarding
