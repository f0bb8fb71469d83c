/*
 * Converts console bytes to and from the one-line escaped form that profiles and journal files
 * use, quotes text for journal notes, and trims blanks. UnescapeBytes reads back every escape
 * EscapeBytes writes, and it also reads the \x22 and \x5c that NoteText writes.
 */
#include "tools/devsim/ConsoleText.h"

#include "Platform/win/TextConv.h"

namespace devsim {

std::string EscapeBytes(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        // Any other control byte, and 0x7F, becomes \x followed by two uppercase hex digits. For
        // example, byte 0x1B gives high nibble 1 and low nibble B, so the output is \x1B.
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += digits[byte >> 4];
          out += digits[byte & 0x0F];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string NoteText(std::string_view text) {
  std::string out;
  for (const char c : text)
    out += c == '"' ? std::string("\\x22") : c == '\\' ? std::string("\\x5c") : std::string(1, c);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // For empty or all-blank text the result is an empty view, which keeps find_last_not_of's npos
  // out of the length sum.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string> UnescapeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the final character has nothing to escape, so the whole text is refused.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'x': {
        // A digit is looked up only if it exists, and a missing digit counts as -1 and rejects the
        // text. For \x4A the digit values 4 and 10 give 4*16+10 = 74, and i then skips past both
        // digits.
        const int high = i + 1 < text.size() ? platform::win::HexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? platform::win::HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace devsim
