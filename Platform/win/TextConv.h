#pragma once
// UTF-8 <-> UTF-16 conversion and the case folding used for Windows-style names.
#include <string>
#include <string_view>

namespace platform::win {

// Malformed UTF-8 (bad lead or continuation bytes, overlong forms, surrogates, values above
// U+10FFFF) becomes U+FFFD, one per bad sequence.
std::u16string Utf8ToUtf16(std::string_view text);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Upper-cases ASCII, Latin-1 and Cyrillic letters (the names the program meets), as Windows
// compares registry, INI and file names. Other characters pass unchanged.
std::string FoldCase(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The value of one hexadecimal digit of either case; -1 for any other character.
constexpr int HexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace platform::win
