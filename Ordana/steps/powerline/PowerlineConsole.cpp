/*
 * Checks keys for their console line and writes them one by one through the calls the step hands
 * in. WriteKeys waits, checks, sends and, on a refusal or silence, may try once more. It collects
 * every key it could not place in result.refused, so the caller gets back exactly the keys to show
 * again.
 */
#include "Ordana/steps/powerline/PowerlineConsole.h"

#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace powerline {

namespace {

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// The rules are checked in order, so the first one broken is reported: a 70-character key is
// refused for its length before any character is looked at.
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
  // Ends the write at index from: that key and every key after it join refused. With three keys
  // and a stop at index 1, two keys are added and the log says 2 were not sent.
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
    // Reads reply each time it is called, so after a second try it judges the new reply, not the
    // first one.
    const auto refused = [&] { return !reply || Holds(*reply, kKeyRefused); };
    if (refused() && plan.secondTry) {
      if (!calls.pause(plan.secondTryWaitMs)) {
        stop(i);
        break;
      }
      calls.log("Second try..");
      reply = calls.send(line, plan.timeOutMs);
    }
    // An unanswered line is counted in unanswered and, through refused() below, also in the
    // refused list.
    if (!reply) {
      result.allSent = false;
      ++result.unanswered;
      calls.log("Powerline key " + std::to_string(i + 1) + " went unanswered: counted as refused");
    }
    // A key refused on the first try but accepted on the second is not added, since refused() now
    // sees the second reply.
    if (refused()) result.refused.push_back(key);
  }
  return result;
}

}  // namespace powerline
