#pragma once
// What the router powerline steps share on the console: the readers of the powerline part's
// replies (kept with the other families' readers in PowerlineReplies.h), the model commands and
// reply markers of the switch and the key write, the check of a key before it meets its console
// line, and the key write with its optional second try. Qt-free: the steps hand in the sending
// and waiting, so the write runs the same over a session or a test's table.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ordana/steps/shared/PowerlineReplies.h"

namespace powerline {

// Model commands (section, key).
inline constexpr const char* kSwitchSection = "PW_SWITCH";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";
inline constexpr const char* kSetNmk = "PW_SET_NMK";
inline constexpr const char* kSaveNmk = "PW_SET_NMK_SAVE";
inline constexpr const char* kSetDak = "PW_SET_DAK";

// The part answers a key it refuses with "ErrCode=7".
inline constexpr std::string_view kKeyRefused = "ErrCode=7";

// The usage report of a powerline set-up.
inline constexpr uint8_t kReportKind = 3;

// Whether a network password or a device key may go into its console line as one word: not
// empty, at most kMaxKeyLength characters, no blank, no control character and nothing outside
// printable ASCII. Why not, or empty when it may.
inline constexpr std::size_t kMaxKeyLength = 64;
std::string KeyLineProblem(std::string_view key);

// A key write: the lines "<command> <KEY>" for each key in order, the key in upper case, each
// after a wait; a refusal is tried once more after its own wait where the plan says so.
struct KeyWritePlan {
  int waitBeforeMs = 15000;  // before each key
  int timeOutMs = 20000;     // each line
  bool secondTry = false;    // a refused key is sent once more
  int secondTryWaitMs = 20000;
};
struct KeyWriteCalls {
  // Sends the line; its reply, none when the line went unanswered (time-out, dropped session).
  std::function<std::optional<std::string>(const std::string& line, int timeOutMs)> send;
  // Waits; false when the wait was cut by a stop.
  std::function<bool(int ms)> pause;
  std::function<void(const std::string&)> log;
};
struct KeyWriteResult {
  // Keys (as given) the part refused, whose line went unanswered or that were never sent.
  std::vector<std::string> refused;
  // Every key's line reached the device and was answered.
  bool allSent = true;
  bool stopped = false;
  // Keys whose line went unanswered (also on the second try).
  std::size_t unanswered = 0;
};
// Writes the keys; a key that cannot go into its line (KeyLineProblem) is not sent and counts as
// refused, the reason logged. A stop ends the write: the keys not sent count as refused.
KeyWriteResult WriteKeys(const std::string& command, const std::vector<std::string>& keys,
                         const KeyWritePlan& plan, const KeyWriteCalls& calls);

}  // namespace powerline
