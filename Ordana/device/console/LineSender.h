#pragma once
// The one sender of console lines: a list of lines over a channel (either session, or a test's
// table), each line by its failure policy (go on, stop, resend, reconnect), the list by its
// time-out, pauses, cancel rule, failure and sought patterns, and the rule for a silent device
// (kUnansweredInARow lines in a row end it, counted over one list or a whole run). Every line a
// step or a device dialect sends goes through here, so the policy lives in one place.
//
//   const SentLines sent = SendLinesOver(channel, {{"wan node index 1"}, {"wan node save"}},
//                                        {.onFailure = LineFailure::Stop}, hooks);

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleChannel.h"

namespace consolelines {

// Lines a device leaves unanswered in a row before a list gives up.
inline constexpr int kUnansweredInARow = kLinesUnansweredInARow;

// What a line the device leaves unanswered (or answers with the failure pattern) does.
enum class LineFailure {
  // The list goes on.
  Ignore,
  // The list ends with the line.
  Stop,
  // The session is closed and opened again; the line is not sent again.
  ReconnectAndSkip,
  // The session is closed and opened again and the line sent once more; a line lost again
  // ends the list.
  ReconnectAndResend,
  // The line is sent once more at once; lost again, the session is closed and opened again and
  // the line sent a third time, and the list goes on whatever comes of it (a third loss counts
  // toward kUnansweredInARow). A failed reconnect ends the list.
  ResendThenReconnect,
  // The line is sent once more at once (logged whatever the policy says of replies); lost
  // again, the list goes on and the loss counts toward kUnansweredInARow.
  ResendOnce,
};
struct Line {
  std::string text;
  LineFailure onFailure = LineFailure::Ignore;
  // The line's own time-out; 0: the list's.
  int timeOutMs = 0;
  // Waited after the line.
  int pauseAfterMs = 0;
  // Read until this text shows instead of the prompt (empty: the prompt); a reply that ran to
  // the time-out with text received counts as answered.
  std::string waitFor;
  // A pause after each character sent (0: at once).
  int charPauseMs = 0;
  // A line end alone (text ignored), as a listing's pager asks for its next page.
  bool lineEnd = false;
};
// Whether cancel, exit or the wizard's end stop a list under way; a change the device must
// take whole once begun ignores them, and a stop the user asks while it runs waits for its end
// (TStepAlgoritm::DeviceWrite).
enum class OnCancel { Stop, Finish };
// How a list is sent. onFailure and pauseAfterMs are those of lines given as plain texts;
// timeOutMs that of every line without its own.
struct SendPolicy {
  // The list only reads the device (a status, a listing, the firmware): a step records every
  // other list as a change from its first line out (ConsoleStep::SendLines).
  bool read = false;
  LineFailure onFailure = LineFailure::Ignore;
  // 0: the blocking session's own; the session over Kestrum takes kKestrumTimeOutMs.
  int timeOutMs = 0;
  int pauseAfterMs = 0;
  OnCancel onCancel = OnCancel::Stop;
  // Whether ignored lines count toward kUnansweredInARow; a list of ignored lines that must
  // still give up on a silent device counts them.
  bool countIgnored = false;
  // The count carried over several lists of one run (none: the list's own).
  int* unansweredInARow = nullptr;
  // Waited before a reconnect; after a cut wait the reconnect still comes.
  int reconnectDelayMs = 0;
  // A line left unanswered gets an empty line with this time-out before it counts as failed:
  // some models answer a slow line only at the next prompt. 0: none.
  int emptyLineMs = 0;
  // Each reply goes to the log (through its guard, so secrets never show).
  bool logReplies = true;
  // A reply that holds this text counts as a failure of the line (empty: none).
  std::string failurePattern;
  // A reply that holds this text ends the list after its line (empty: none): the answer sought
  // came (SentLines::sought).
  std::string soughtPattern;
  // Where set, a reply holding soughtPattern is the answer sought only when this takes it too.
  std::function<bool(const std::string& reply)> soughtTaken;
  // Runs with every answered line and its reply.
  std::function<void(const std::string& line, const std::string& reply)> onReply;
};
struct SentLines {
  enum class End {
    Complete,
    // A line whose policy ends the list failed (Stop, or ReconnectAndResend lost again).
    Failed,
    // kUnansweredInARow lines in a row went unanswered.
    Unanswered,
    // Cancel, exit or the wizard's end.
    Stopped,
  };
  End end = End::Complete;
  // The reply of the last line answered; every answered reply joined.
  std::string lastReply, replies;
  // The last line that failed (the one that ended the list, when it ended early) and what
  // came of it.
  std::string failedLine, failedReply;
  // A reply held the policy's soughtPattern and ended the list there.
  bool sought = false;
  // The index in the list of each line that failed and that the list went on past, in order
  // (not the one that ended it).
  std::vector<std::size_t> skipped;
  explicit operator bool() const { return end == End::Complete; }
};

// What the sender needs of its caller besides the channel; an empty hook does nothing (no log,
// no wait, never stopped).
struct SenderHooks {
  std::function<void(const std::string& text)> log;
  // A wait of the caller's clock (pauses after lines, before reconnects).
  std::function<void(int ms)> wait;
  // Cancel, exit or the wizard's end (asked before each line under OnCancel::Stop).
  std::function<bool()> stopped;
};

// The texts as lines of the policy's failure, time-out and pause.
std::vector<Line> AsLines(const std::vector<std::string>& texts, const SendPolicy& policy);

// Sends the lines in order, each by its policy; the reply of each logged unless the policy says
// not. A Stop line that failed, a ReconnectAndResend line lost on its resend, kUnansweredInARow
// lines in a row unanswered (ignored lines only when countIgnored) or a stop (with
// OnCancel::Stop, looked at before each line) end the list and name why.
SentLines SendLinesOver(ConsoleChannel& channel, const std::vector<Line>& lines,
                        const SendPolicy& policy, const SenderHooks& hooks);

}  // namespace consolelines
