#pragma once
// What the rule dialects need of the device's console: a command sent with its time-out (its
// reply, or none when it failed), sent slowly or until a text shows, the model's commands, the
// step's waits and log. Qt-free: the set-up steps hand in their session, a test a table.

#include <cstdint>
#include <optional>
#include <string>

#include "Ordana/device/console/ConsoleChannel.h"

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

// The command as the console channel sends it. A wait for a text that never showed (a listing
// whose every entry is in use lacks "Available") that ended with the device's text received
// still reads what came (ConsoleChannel::Reply::TextNeverShowed); only silence or a dropped
// session leaves a line unanswered.
inline ChannelLine LineOf(const Command& command) {
  return {.text = command.line,
          .timeOutMs = command.timeOutMs,
          .waitFor = command.waitFor,
          .charPauseMs = command.charPauseMs,
          .lineEnd = command.line.empty()};
}

class RuleConsole {
 public:
  virtual ~RuleConsole() = default;
  // Sends the line once; its reply, none when it failed. The caller logs nothing: the console
  // logs each reply (or the line of a promptOnly command) unless the command is quiet.
  virtual std::optional<std::string> SendOnce(const Command& command) = 0;
  // The text of the model's command (section, key); none when the model has none.
  virtual std::optional<std::string> ModelCommand(const std::string& section,
                                                  const std::string& key) = 0;
  // The model's name (of its record in the model database).
  virtual std::string ModelName() const = 0;
  // Waits; false when the wait was cut.
  virtual bool Pause(int ms) = 0;
  virtual void Log(const std::string& text) = 0;

  // Sends the command, once more when it asks for it and the first sending failed. After
  // kUnansweredInARow commands in a row failed the device counts as gone: nothing more is sent
  // (every later command fails at once), so a silent device costs a few time-outs, not one per
  // line left.
  std::optional<std::string> Send(const Command& command) {
    if (gaveUp_) return std::nullopt;
    std::optional<std::string> reply = SendOnce(command);
    if (!reply && command.resend) {
      Log("No answer to \"" + command.line + "\": sent once more");
      reply = SendOnce(command);
    }
    if (reply) {
      inARow_ = 0;
      return reply;
    }
    ++unanswered_;
    if (++inARow_ == kUnansweredInARow) {
      gaveUp_ = true;
      Log("The device left " + std::to_string(kUnansweredInARow) +
          " lines in a row unanswered: nothing more is sent");
    }
    return std::nullopt;
  }
  // Commands that failed (after their second sending); whether the device counts as gone.
  int Unanswered() const { return unanswered_; }
  bool GaveUp() const { return gaveUp_; }

  static constexpr int kUnansweredInARow = kLinesUnansweredInARow;

 private:
  int unanswered_ = 0;
  int inARow_ = 0;
  bool gaveUp_ = false;
};

}  // namespace portforwarding
