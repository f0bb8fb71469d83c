/*
 * Builds the ListConsole callbacks in two ways. Over a bare ConsoleChannel, each line goes alone
 * through the shared line sender. Over a step's RuleConsole, each line goes through its Send with
 * quiet set. In both, send and sendResending differ only in the resend-once rule, and an
 * unanswered line comes back as none.
 */
#include "Ordana/steps/portforwarding/ListConsole.h"

#include "Ordana/device/console/LineSender.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"

namespace {

// One line through the sender, its reply left to the lists to log; none when unanswered.
std::optional<std::string> SendOne(ConsoleChannel& channel, const consolelines::Line& line,
                                   const std::function<void(const std::string&)>& log) {
  // The line counts as answered only if onReply ran, and only then is lastReply returned.
  bool answered = false;
  const consolelines::SentLines sent = consolelines::SendLinesOver(
      channel, {line},
      {.logReplies = false,
       .onReply = [&answered](const std::string&, const std::string&) { answered = true; }},
      {.log = log});
  if (!answered) return std::nullopt;
  return sent.lastReply;
}

}  // namespace

ListConsole ListConsoleOver(
    ConsoleChannel& console,
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>
        command,
    std::function<void(const std::string&)> log) {
  // The lambdas hold console by reference, so the returned ListConsole must not outlive the
  // channel.
  return {
      .send =
          [&console, log](const std::string& line, int timeOutMs, const std::string& waitFor) {
            return SendOne(
                console,
                {.text = line, .timeOutMs = timeOutMs, .waitFor = waitFor, .lineEnd = line.empty()},
                log);
          },
      .sendResending =
          [&console, log](const std::string& line, int timeOutMs) {
            return SendOne(console,
                           {.text = line,
                            .onFailure = consolelines::LineFailure::ResendOnce,
                            .timeOutMs = timeOutMs,
                            .lineEnd = line.empty()},
                           log);
          },
      .command = std::move(command),
      .log = std::move(log)};
}

// The same lifetime rule holds here: the RuleConsole must outlive the returned struct.
ListConsole ListConsoleOver(portforwarding::RuleConsole& console) {
  return {
      .send = [&console](const std::string& line, int timeOutMs,
                         const std::string& waitFor) -> std::optional<std::string> {
        return console.Send(
            {.line = line, .timeOutMs = timeOutMs, .waitFor = waitFor, .quiet = true});
      },
      .sendResending = [&console](const std::string& line,
                                  int timeOutMs) -> std::optional<std::string> {
        return console.Send({.line = line, .timeOutMs = timeOutMs, .resend = true, .quiet = true});
      },
      .command = [&console](const std::string& section,
                            const std::string& key) { return console.ModelCommand(section, key); },
      .log = [&console](const std::string& text) { console.Log(text); }};
}
