#pragma once
// The readers of a router's powerline part: its status, its adapter listing, its stored network
// password (NMK) and its encryption state, with the model commands that ask for them. Every step
// that reads the part (its own family's, the diagnosis, the status of the final menu) reads it
// here, so a reply means the same to all of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace powerline {

// Model commands (section, key).
inline constexpr const char* kStatusSection = "PW_STATUS";
inline constexpr const char* kStatusKey = "STATUS";
inline constexpr const char* kListSection = "PW_DISP";
inline constexpr const char* kListKey = "PW_DISP";
inline constexpr const char* kKeySection = "PW_SETNMK";
inline constexpr const char* kGetNmk = "PW_GET_NMK";
inline constexpr const char* kEncryptSection = "PW_ENCRYPT";
inline constexpr const char* kEncryptKey = "GET";

// Reply markers, matched case-sensitively as substrings: the part answers its status with
// "ErrCode=7" when it is off, its listing with "errCode=7".
inline constexpr std::string_view kSwitchedOff = "ErrCode=7";
inline constexpr std::string_view kListOff = "errCode=7";
inline constexpr std::string_view kTableRule = "=========";
inline constexpr std::string_view kNmkMarker = "NPW stored in flash=";
inline constexpr std::string_view kNotSynced = "is not sync";

// How a listing was read.
enum class Listing {
  Table,   // the rows below the "=========" line
  Off,     // "errCode=7": the part is off, no adapter
  NoRule,  // no "=========" line: read from the second line on
};

// What a row without a blank gives: the set-up steps count it as an adapter they cannot name (an
// empty item), the diagnosis takes the row as the address.
enum class BareRow { Empty, Whole };

// Fills list with the first blank-separated word (the MAC address) of each row of a "PW_DISP"
// reply below its "=========" line, until no ":" is left in the rest of the reply; a row without
// a blank gives what bareRow says, an empty line nothing. Works by offsets into the reply, so a
// long reply costs one pass.
Listing ParseAdapterList(std::string_view reply, std::vector<std::string>& list,
                         BareRow bareRow = BareRow::Empty);

// The NMK of a "PW_GET_NMK" reply: the text after "NPW stored in flash=" up to the line end;
// none when the reply lacks the marker. An "=" earlier in the reply (an echoed "ErrCode=0") is
// not part of it.
std::optional<std::string> ParseNmkReply(std::string_view reply);

}  // namespace powerline
