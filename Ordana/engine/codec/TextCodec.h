#pragma once
// The text codec of the program's XML files: "A" followed by four upper-case
// hexadecimal digits per UTF-16 code unit. It hides nothing; it only keeps
// names and values to plain ASCII.

#include <stdexcept>
#include <string>
#include <string_view>

namespace textcodec {

// Raised by Decode on malformed input: a group that is not four hexadecimal
// digits, or two or three characters left after the last full group.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::u16string Encode(std::u16string_view text);

// The first character is skipped unchecked; one trailing character is ignored.
std::u16string Decode(std::u16string_view encoded);

}  // namespace textcodec
