#pragma once
// Reading the device's console replies: a labelled value ("RAS version : V3.40") and a marker
// text the model names for a state. A label or marker that is not in the reply is never guessed.

#include <optional>
#include <string>
#include <string_view>

namespace replytext {

// Spaces and tabs, the blanks a device pads its columns with.
inline constexpr std::string_view kBlanks = " \t";
// The text without the given characters (spaces) at either end.
std::string Trimmed(const std::string& text, std::string_view blanks = " ");

// Whether a value must end with its line to count.
enum class LineEnd {
  // The value runs to the end of its line, or of the reply when no line end follows.
  Optional,
  // Without a line end after the label the value is empty (a label on the reply's unfinished
  // last line).
  Required,
};
// The text after the first label in the reply up to the end of its line (CR or LF), blanks
// trimmed; nullopt when the reply lacks the label.
std::optional<std::string> ValueAfter(const std::string& reply, const std::string& label,
                                      LineEnd lineEnd);

// The labelled value into field when the reply has one that is not empty (a missing or empty
// value leaves what the field holds); whether it did. An empty label finds nothing.
bool TakeValue(const std::string& reply, const std::string& label, LineEnd lineEnd,
               std::string& field);

// Whether the reply holds the marker; an empty marker is never found.
bool Holds(const std::string& reply, const std::string& marker);

}  // namespace replytext
