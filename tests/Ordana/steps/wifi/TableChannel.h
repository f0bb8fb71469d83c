#pragma once
// A console of the test's own for the Wi-Fi units that take a channel: each line answered from
// its queue of replies in turn, the last one standing for every later call (none, or a nullopt,
// leaves the line unanswered); every line sent kept in order.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleChannel.h"

namespace wifitest {

class TableChannel : public ConsoleChannel {
 public:
  std::map<std::string, std::deque<std::optional<std::string>>> replies;
  std::vector<std::string> sent;

  Reply Exchange(const ChannelLine& line, std::string& reply) override {
    sent.push_back(line.text);
    std::deque<std::optional<std::string>>& queue = replies[line.text];
    if (queue.empty()) return Reply::Unanswered;
    if (!queue.front()) {
      if (queue.size() > 1) queue.pop_front();
      return Reply::Unanswered;
    }
    reply = *queue.front();
    // The last reply stands for every later call.
    if (queue.size() > 1) queue.pop_front();
    return Reply::Answered;
  }
  bool Connected() const override { return true; }
  bool Reconnect() override { return true; }
  std::string Answered(const std::string& reply) const override { return reply; }
  std::string Unanswered(const std::string& line, const std::string&) const override {
    return "no answer to " + line;
  }
};

}  // namespace wifitest
