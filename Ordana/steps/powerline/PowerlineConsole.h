#pragma once
// What the router powerline steps share on the console: the readers of the powerline part's
// adapter listing and stored network password (NMK), the model commands and reply markers, the
// check of a key before it meets its console line, and the key write with its optional second
// try. Qt-free: the steps hand in the sending and waiting, so the write runs the same over a
// session or a test's table.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace powerline {

// Model commands (section, key).
inline constexpr const char* kStatusSection = "PW_STATUS";
inline constexpr const char* kStatusKey = "STATUS";
inline constexpr const char* kSwitchSection = "PW_SWITCH";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";
inline constexpr const char* kListSection = "PW_DISP";
inline constexpr const char* kListKey = "PW_DISP";
inline constexpr const char* kKeySection = "PW_SETNMK";
inline constexpr const char* kGetNmk = "PW_GET_NMK";
inline constexpr const char* kSetNmk = "PW_SET_NMK";
inline constexpr const char* kSaveNmk = "PW_SET_NMK_SAVE";
inline constexpr const char* kSetDak = "PW_SET_DAK";
inline constexpr const char* kEncryptSection = "PW_ENCRYPT";
inline constexpr const char* kEncryptKey = "GET";

// Reply markers, matched case-sensitively as substrings: the part answers its status and a key
// write with "ErrCode=7", its listing with "errCode=7".
inline constexpr std::string_view kSwitchedOff = "ErrCode=7";
inline constexpr std::string_view kKeyRefused = "ErrCode=7";
inline constexpr std::string_view kListOff = "errCode=7";
inline constexpr std::string_view kTableRule = "=========";
inline constexpr std::string_view kNmkMarker = "NPW stored in flash=";
inline constexpr std::string_view kNotSynced = "is not sync";

// The usage report of a powerline set-up.
inline constexpr uint8_t kReportKind = 3;

// How a listing was read.
enum class Listing {
  Table,   // the rows below the "=========" line
  Off,     // "errCode=7": the part is off, no adapter
  NoRule,  // no "=========" line: read from the second line on
};

// Fills list with the first blank-separated word (the MAC address) of each row of a "PW_DISP"
// reply below its "=========" line, until no ":" is left in the rest of the reply; a row without
// a blank gives an empty item, an empty line none. Works by offsets into the reply, so a long reply
// costs one pass.
Listing ParseAdapterList(std::string_view reply, std::vector<std::string>& list);

// The NMK of a "PW_GET_NMK" reply: the text after "NPW stored in flash=" up to the line end;
// none when the reply lacks the marker. An "=" earlier in the reply (an echoed "ErrCode=0") is
// not part of it.
std::optional<std::string> ParseNmkReply(std::string_view reply);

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
};
// Writes the keys; a key that cannot go into its line (KeyLineProblem) is not sent and counts as
// refused, the reason logged. A stop ends the write: the keys not sent count as refused.
KeyWriteResult WriteKeys(const std::string& command, const std::vector<std::string>& keys,
                         const KeyWritePlan& plan, const KeyWriteCalls& calls);

}  // namespace powerline
