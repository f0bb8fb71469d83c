#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devsim {

// Console bytes written as C-style escapes, so that profiles and journal files stay one line per
// item and show every CR, LF and control byte: \r \n \t \0 \\ \" and \xHH.
std::string EscapeBytes(std::string_view bytes);

// The reverse of escapeBytes; nothing when an escape is malformed (a lone backslash at the end,
// an unknown letter, \x without two hex digits).
std::optional<std::string> UnescapeBytes(std::string_view text);

// Text for a note in the journal file: a double quote or backslash written as \x22 or \x5c, so
// that the journal's readers never take the note for received bytes (a quoted text).
std::string NoteText(std::string_view text);

// The text without the blanks (spaces and tabs) at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace devsim
