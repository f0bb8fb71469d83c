#pragma once
// The cases of the wizard. Console lines, model and provider data are compared by
// their ASCII letters: keywords, commands and addresses, where any other byte stays as it is.
// Names the user reads or types (list entries, captions) fold every script's letters, Cyrillic
// included.

#include <string>
#include <string_view>

// ASCII letters upper-cased; every other byte (UTF-8 sequences included) unchanged.
std::string AsciiUpper(std::string_view text);
// ASCII letters lower-cased, the same way: MAC addresses, modes and encapsulations compared.
std::string AsciiLower(std::string_view text);
// The Unicode upper case of a UTF-8 text.
std::string CaptionUpper(std::string_view text);
