/*
 * Sends each command as a single line through the shared line sender and keeps two counts.
 * unanswered_ counts every failed command. inARow_ counts the current run of failures; the sender
 * advances it through its pointer, and GaveUp reads it.
 */
#include "Ordana/steps/portforwarding/RuleConsole.h"

namespace portforwarding {

std::optional<std::string> RuleConsole::Send(const Command& command) {
  if (GaveUp()) return std::nullopt;
  // A stop counts as a failure and lengthens the run, so after kUnansweredInARow stopped sends
  // GaveUp ends every later call at once.
  if (calls_.stopped && calls_.stopped()) {
    ++unanswered_;
    ++inARow_;
    return std::nullopt;
  }
  using consolelines::LineFailure;
  // Set only by a reply the sender reports; without one, the command counts as unanswered.
  bool answered = false;
  const consolelines::SentLines sent = consolelines::SendLinesOver(
      channel_,
      {{.text = command.line,
        .onFailure = command.resend ? LineFailure::ResendOnce : LineFailure::Ignore,
        .timeOutMs = command.timeOutMs,
        .waitFor = command.waitFor,
        .charPauseMs = command.charPauseMs,
        .lineEnd = command.line.empty()}},
      {.countIgnored = true,
       .unansweredInARow = &inARow_,
       .logReplies = !command.quiet && !command.promptOnly,
       .onReply = [&answered](const std::string&, const std::string&) { answered = true; }},
      {.log = calls_.log});
  // A promptOnly command's replies are not logged; its line is logged instead.
  if (command.promptOnly) Log(command.line);
  if (!answered) {
    ++unanswered_;
    return std::nullopt;
  }
  // Success of a promptOnly command gives an empty string, not the reply.
  return command.promptOnly ? std::string() : sent.lastReply;
}

}  // namespace portforwarding
