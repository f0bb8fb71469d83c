#pragma once
// Texts on a device console: what may go out in a console line, and how a text the console
// sends is found in a stream that TCP may cut anywhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// A C0 control character or DEL: a byte that could end a console line early or act on a
// terminal. Bytes of other UTF-8 characters are not.
bool HasControlCharacter(std::string_view text);
// The index of the first such byte; nullopt when there is none.
std::optional<std::size_t> ControlCharacterAt(std::string_view text);

// Whether `part` occurs in `text` with its end at or after `newFrom`: a text the console sent
// that the bytes from `newFrom` on complete, also when its start came in an earlier read. An
// empty `part` is found in any text.
bool CompletedIn(std::string_view text, std::size_t newFrom, std::string_view part);

// A received chunk without its NUL bytes: a NUL is padding on a console line, not its end.
std::string WithoutNul(std::string_view chunk);

}  // namespace platform::net
