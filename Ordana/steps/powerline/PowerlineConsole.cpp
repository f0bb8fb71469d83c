#include "Ordana/steps/powerline/PowerlineConsole.h"

#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace powerline {

namespace {

// The offset of the line after the one pos is in: past its carriage return (or line feed) and
// the one character after a carriage return when that is a line feed; the reply's end when
// pos is in the last line.
std::size_t NextLine(std::string_view reply, std::size_t pos) {
  const std::size_t end = reply.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) return reply.size();
  if (reply[end] == '\r' && end + 1 < reply.size() && reply[end + 1] == '\n') return end + 2;
  return end + 1;
}

std::size_t LineEnd(std::string_view reply, std::size_t pos) {
  const std::size_t end = reply.find_first_of("\r\n", pos);
  return end == std::string_view::npos ? reply.size() : end;
}

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

Listing ParseAdapterList(std::string_view reply, std::vector<std::string>& list) {
  list.clear();
  if (Holds(reply, kListOff)) return Listing::Off;
  const std::size_t rule = reply.find(kTableRule);
  const Listing shape = rule == std::string_view::npos ? Listing::NoRule : Listing::Table;
  std::size_t pos = NextLine(reply, shape == Listing::Table ? rule : 0);
  // The rows go on while a ":" is left anywhere in the rest of the reply.
  const std::size_t lastColon = reply.rfind(':');
  while (pos < reply.size() && lastColon != std::string_view::npos && lastColon >= pos) {
    const std::string_view row = reply.substr(pos, LineEnd(reply, pos) - pos);
    pos = NextLine(reply, pos);
    // An empty line is no row: a reply padded with line feeds gives no empty addresses.
    if (row.empty()) continue;
    const std::size_t blank = row.find(' ');
    list.emplace_back(blank == std::string_view::npos ? std::string_view{} : row.substr(0, blank));
  }
  return shape;
}

std::optional<std::string> ParseNmkReply(std::string_view reply) {
  const std::size_t marker = reply.find(kNmkMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::size_t from = marker + kNmkMarker.size();
  return std::string(reply.substr(from, LineEnd(reply, from) - from));
}

std::string KeyLineProblem(std::string_view key) {
  if (key.empty()) return "it is empty";
  if (key.size() > kMaxKeyLength)
    return "it is longer than " + std::to_string(kMaxKeyLength) + " characters";
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') return "it holds a blank";
    if (byte < 0x20 || byte == 0x7f) return "it holds a control character";
    if (byte > 0x7f) return "it holds a character outside ASCII";
  }
  return {};
}

KeyWriteResult WriteKeys(const std::string& command, const std::vector<std::string>& keys,
                         const KeyWritePlan& plan, const KeyWriteCalls& calls) {
  KeyWriteResult result;
  const auto stop = [&](std::size_t from) {
    result.stopped = true;
    result.allSent = false;
    result.refused.insert(result.refused.end(), keys.begin() + static_cast<std::ptrdiff_t>(from),
                          keys.end());
    calls.log("Stopped: " + std::to_string(keys.size() - from) +
              " powerline key(s) not sent, counted as refused");
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    if (!calls.pause(plan.waitBeforeMs)) {
      stop(i);
      break;
    }
    const std::string problem = KeyLineProblem(key);
    if (!problem.empty()) {
      calls.log("Powerline key " + std::to_string(i + 1) + " cannot be sent: " + problem +
                "; counted as refused");
      result.refused.push_back(key);
      result.allSent = false;
      continue;
    }
    const std::string line = command + " " + powerlinekeys::SentDak(key);
    std::optional<std::string> reply = calls.send(line, plan.timeOutMs);
    const auto refused = [&] { return !reply || Holds(*reply, kKeyRefused); };
    if (refused() && plan.secondTry) {
      if (!calls.pause(plan.secondTryWaitMs)) {
        stop(i);
        break;
      }
      calls.log("Second try..");
      reply = calls.send(line, plan.timeOutMs);
    }
    if (!reply) {
      result.allSent = false;
      calls.log("Powerline key " + std::to_string(i + 1) + " went unanswered: counted as refused");
    }
    if (refused()) result.refused.push_back(key);
  }
  return result;
}

}  // namespace powerline
