#pragma once
// A device's console as a table, for the units that take a channel (the console sender, the
// gateway's WAN console, the Wi-Fi readers, the uplink routes, the port-forwarding consoles): each
// line answered from its queue of replies in turn, the last one standing for every later call
// unless lastReplyStands is off (a nullopt in the queue leaves that call unanswered); a line with
// no queue, or whose queue is used up, gets otherReply, or none; the first sendings of a line in
// failFirst go unanswered. Every line sent is kept in order (a lone line end as ""), with what it
// waited for, its time-out and its character pause. A lost session opens again unless reconnects
// is off. What takes a channel sends through the one line sender over it, as over a session.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/console/ConsoleChannel.h"

class ReplyTableChannel : public ConsoleChannel {
 public:
  // Lines without replies of their own go unanswered.
  ReplyTableChannel() = default;
  // Lines without replies of their own get otherReply.
  explicit ReplyTableChannel(std::string other) : otherReply(std::move(other)) {}

  std::map<std::string, std::deque<std::optional<std::string>>> replies;
  // line -> its first sendings that go unanswered
  std::map<std::string, int> failFirst;
  std::optional<std::string> otherReply;
  std::vector<std::string> sent;
  std::vector<std::string> waitedFor;
  std::vector<int> timeOuts;
  std::vector<int> charPauses;
  // Off: each reply is given once, and a line whose replies are used up goes as one without.
  bool lastReplyStands = true;
  bool reconnects = true;

  Reply Exchange(const ChannelLine& line, std::string& reply) override {
    const std::string text = line.lineEnd ? std::string() : line.text;
    sent.push_back(text);
    waitedFor.push_back(line.waitFor);
    timeOuts.push_back(line.timeOutMs);
    charPauses.push_back(line.charPauseMs);
    if (auto lost = failFirst.find(text); lost != failFirst.end() && lost->second > 0) {
      --lost->second;
      return Reply::Unanswered;
    }
    const auto own = replies.find(text);
    if (own == replies.end() || own->second.empty()) {
      if (!otherReply) return Reply::Unanswered;
      reply = *otherReply;
      return Reply::Answered;
    }
    std::deque<std::optional<std::string>>& queue = own->second;
    const std::optional<std::string> next = queue.front();
    // The last reply stands for every later call.
    if (queue.size() > 1 || !lastReplyStands) queue.pop_front();
    if (!next) return Reply::Unanswered;
    reply = *next;
    return Reply::Answered;
  }
  bool Connected() const override { return true; }
  bool Reconnect() override { return reconnects; }
  std::string Answered(const std::string& reply) const override { return reply; }
  std::string Unanswered(const std::string& line, const std::string&) const override {
    return "No answer to \"" + line + "\"";
  }
};
