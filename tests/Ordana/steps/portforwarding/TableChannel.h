#pragma once
// A device's console as a table channel for the port-forwarding tests: each line's reply (a
// default one for the rest), lines whose first sendings go unanswered, and every line sent
// recorded with what it waited for and its character pause. What takes a channel (the rule
// console, the lists' console) sends through the one line sender over it, as over a session.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/console/ConsoleChannel.h"

namespace portforwardingtest {

struct TableChannel : ConsoleChannel {
  explicit TableChannel(std::string otherReply) : otherReply_(std::move(otherReply)) {}

  std::map<std::string, std::string> replies;
  // line -> its first sendings that go unanswered
  std::map<std::string, int> failFirst;
  std::vector<std::string> sent;
  std::vector<std::string> waitedFor;
  std::vector<int> charPauses;

  Reply Exchange(const ChannelLine& line, std::string& reply) override {
    const std::string text = line.lineEnd ? std::string() : line.text;
    sent.push_back(text);
    waitedFor.push_back(line.waitFor);
    charPauses.push_back(line.charPauseMs);
    if (auto lost = failFirst.find(text); lost != failFirst.end() && lost->second > 0) {
      --lost->second;
      return Reply::Unanswered;
    }
    const auto found = replies.find(text);
    reply = found == replies.end() ? otherReply_ : found->second;
    return Reply::Answered;
  }
  bool Connected() const override { return true; }
  bool Reconnect() override { return true; }
  std::string Answered(const std::string& reply) const override { return reply; }
  std::string Unanswered(const std::string& line, const std::string&) const override {
    return "No answer to \"" + line + "\"";
  }

 private:
  std::string otherReply_;
};

}  // namespace portforwardingtest
