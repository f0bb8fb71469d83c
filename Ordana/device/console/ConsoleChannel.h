#pragma once
// What a console session offers a sender of lines, whichever session it is: a line sent and its
// reply read (slowly, or until a text shows, or a line end alone), the session opened again, and
// the words its replies take in the log. Both console scopes are channels (KestrumConsole,
// BlockingConsole); a test hands a table of its own to whatever takes a channel.

#include <string>

// Lines a device leaves unanswered in a row, reconnects included, before a sender gives up:
// going on would cost a time-out (and a reconnect) for every line left.
inline constexpr int kLinesUnansweredInARow = 3;

// One line as it goes out.
struct ChannelLine {
  // Empty with lineEnd: a line end alone, as a listing's pager asks for its next page.
  std::string text;
  // 0: the session's own.
  int timeOutMs = 0;
  // Read until this text shows instead of the prompt (empty: the prompt).
  std::string waitFor;
  // A pause after each character sent (0: at once), for a console that loses fast input.
  int charPauseMs = 0;
  // Only the line end is sent (text is ignored).
  bool lineEnd = false;
  // A stop (cancel, exit, the wizard's end) ends the wait for the reply where the session can
  // cut it; a line of a list the device must take whole is waited for to its end.
  bool stoppable = true;
};

class ConsoleChannel {
 public:
  // How a line went.
  enum class Reply {
    Answered,
    // Silence, a time-out or a dropped session.
    Unanswered,
    // A wait for a text that never showed ran to its time-out with the device's text received:
    // what came is there to read (a listing whose every entry is in use lacks the text sought).
    TextNeverShowed,
  };

  virtual ~ConsoleChannel() = default;
  // Sends the line; reply holds what the device said.
  virtual Reply Exchange(const ChannelLine& line, std::string& reply) = 0;
  // Whether the session is open (connected when last asked).
  virtual bool Connected() const = 0;
  // Closes and connects again; false when it did not connect.
  virtual bool Reconnect() = 0;
  // How an answered reply, or a line left unanswered, reads in the log.
  virtual std::string Answered(const std::string& reply) const = 0;
  virtual std::string Unanswered(const std::string& line, const std::string& reply) const = 0;
};
