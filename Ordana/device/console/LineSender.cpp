/*
 * Sends a list of console lines over a ConsoleChannel, one exchange per line, and escalates each
 * unanswered line by its LineFailure: a resend, a reconnect, or both. SendLinesOver keeps one
 * SentLines result. A small set of lambdas shares the hooks, the policy and the counter of lines
 * left unanswered in a row. Each path that ends early goes through end(), which names the line and
 * reply that ended the list. AsLines turns plain texts into Lines that carry the policy's
 * defaults.
 */
#include "Ordana/device/console/LineSender.h"

namespace consolelines {

// Each text gets the policy's onFailure, timeOutMs and pauseAfterMs; waitFor, charPauseMs and
// lineEnd keep their defaults, so the prompt ends each reply.
std::vector<Line> AsLines(const std::vector<std::string>& texts, const SendPolicy& policy) {
  std::vector<Line> lines;
  lines.reserve(texts.size());
  for (const std::string& text : texts)
    lines.push_back({text, policy.onFailure, policy.timeOutMs, policy.pauseAfterMs});
  return lines;
}

SentLines SendLinesOver(ConsoleChannel& channel, const std::vector<Line>& lines,
                        const SendPolicy& policy, const SenderHooks& hooks) {
  SentLines sent;
  int ownCount = 0;
  // With policy.unansweredInARow set, the caller's counter is read, raised and reset here, so a
  // silent device is counted across lists; otherwise a local counter starts at 0 for this list.
  int& unanswered = policy.unansweredInARow ? *policy.unansweredInARow : ownCount;
  const auto log = [&](const std::string& text) {
    if (hooks.log) hooks.log(text);
  };
  const auto logReply = [&](const std::string& text) {
    if (policy.logReplies) log(text);
  };
  const auto wait = [&](int ms) {
    if (ms > 0 && hooks.wait) hooks.wait(ms);
  };
  const auto stopNow = [&] {
    return policy.onCancel == OnCancel::Stop && hooks.stopped && hooks.stopped();
  };
  // Returns a copy of sent with the reason and the failing line filled in, so each early exit is a
  // single return.
  const auto end = [&](SentLines::End why, const Line& line, const std::string& reply) {
    sent.end = why;
    sent.failedLine = line.text;
    sent.failedReply = reply;
    return sent;
  };
  const auto reconnect = [&] {
    wait(policy.reconnectDelayMs);
    return channel.Reconnect();
  };
  // Before each line the stop hook is asked, so a stop ends the list before any further text goes
  // out.
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line& line = lines[index];
    if (stopNow()) return end(SentLines::End::Stopped, line, {});
    // A line's own time-out wins over the list's, and 0 falls back to it; with both 0, ChannelLine
    // gets 0.
    const int timeOutMs = line.timeOutMs > 0 ? line.timeOutMs : policy.timeOutMs;
    std::string reply;
    const ChannelLine out{.text = line.text,
                          .timeOutMs = timeOutMs,
                          .waitFor = line.waitFor,
                          .charPauseMs = line.charPauseMs,
                          .lineEnd = line.lineEnd,
                          .stoppable = policy.onCancel == OnCancel::Stop};
    // One send: TextNeverShowed still counts as an answer; only Unanswered can take the optional
    // empty-line nudge, whose non-empty reply replaces the line's. An answered reply that holds
    // failurePattern is still a failure.
    const auto answered = [&] {
      std::string nudged;
      const ConsoleChannel::Reply got = channel.Exchange(out, reply);
      if (got == ConsoleChannel::Reply::TextNeverShowed)
        log("\"" + line.waitFor + "\" never showed: the reply is read as it came");
      const bool ok =
          got != ConsoleChannel::Reply::Unanswered ||
          (policy.emptyLineMs > 0 &&
           channel.Exchange({.timeOutMs = policy.emptyLineMs, .stoppable = out.stoppable},
                            nudged) == ConsoleChannel::Reply::Answered);
      if (!nudged.empty()) reply = nudged;
      return ok && (policy.failurePattern.empty() ||
                    reply.find(policy.failurePattern) == std::string::npos);
    };
    bool ok = answered();
    // A stop that came while the line waited ended the list there, whatever the line's policy.
    if (!ok && stopNow()) return end(SentLines::End::Stopped, line, reply);
    // ResendOnce: the single extra send uses log rather than logReply, so it shows even when
    // logReplies is off.
    if (!ok && line.onFailure == LineFailure::ResendOnce) {
      log("No answer to \"" + line.text + "\": sent once more");
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      ok = answered();
    }
    // ResendThenReconnect resends here first, then falls into the reconnect block below for a
    // third send.
    if (!ok && line.onFailure == LineFailure::ResendThenReconnect) {
      logReply(channel.Unanswered(line.text, reply));
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      ok = answered();
    }
    if (!ok && (line.onFailure == LineFailure::ReconnectAndResend ||
                line.onFailure == LineFailure::ResendThenReconnect)) {
      logReply(channel.Unanswered(line.text, reply));
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      // A failed reconnect ends the list as Failed for both reconnecting policies.
      if (!reconnect()) return end(SentLines::End::Failed, line, reply);
      if (stopNow()) return end(SentLines::End::Stopped, line, reply);
      ok = answered();
      // Only ReconnectAndResend ends the list on this loss; ResendThenReconnect goes on to the
      // failure branch and is counted there.
      if (!ok && line.onFailure == LineFailure::ReconnectAndResend) {
        logReply(channel.Unanswered(line.text, reply));
        return end(SentLines::End::Failed, line, reply);
      }
    }
    if (ok) {
      // An answer resets the run count, including a counter shared through the policy.
      unanswered = 0;
      sent.lastReply = reply;
      sent.replies += reply;
      logReply(channel.Answered(reply));
      if (policy.onReply) policy.onReply(line.text, reply);
      // A sought reply returns at once with end still Complete, so later lines are not sent and
      // this line's pauseAfterMs is not waited.
      if (!policy.soughtPattern.empty() && reply.find(policy.soughtPattern) != std::string::npos &&
          (!policy.soughtTaken || policy.soughtTaken(reply))) {
        sent.sought = true;
        return sent;
      }
    } else {
      logReply(channel.Unanswered(line.text, reply));
      // These are set even when the list goes on, so they name the last failure, not only the
      // ending one.
      sent.failedLine = line.text;
      sent.failedReply = reply;
      if (line.onFailure == LineFailure::Stop) return end(SentLines::End::Failed, line, reply);
      // An Ignore line without countIgnored neither raises nor resets the count, so it does not
      // break a run of counted losses.
      if (line.onFailure != LineFailure::Ignore || policy.countIgnored) {
        if (++unanswered >= kUnansweredInARow) {
          log("No answer to " + std::to_string(kUnansweredInARow) + " lines in a row, the last " +
              line.text + "; nothing more is sent");
          return end(SentLines::End::Unanswered, line, reply);
        }
      }
      sent.skipped.push_back(index);
      // A failed reconnect shows in the lines that follow.
      if (line.onFailure == LineFailure::ReconnectAndSkip) reconnect();
    }
    // Failed but skipped lines wait their pause too.
    wait(line.pauseAfterMs);
  }
  return sent;
}

}  // namespace consolelines
