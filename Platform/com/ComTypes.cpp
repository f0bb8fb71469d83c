/*
 * Parses and formats the braced 38-character GUID text for char and char16_t through shared
 * templates. Parsing walks positions 0 to 37, checks the braces and dashes and collects 32 hex
 * nibbles. It then requires a zero at 38 and assembles the fields. Formatting lays data1 to data3
 * out most significant byte first and writes two digits per byte.
 */
#include "Platform/com/ComTypes.h"

#include "Platform/win/TextConv.h"

namespace platform::com {

namespace {

// Positions of the 32 hex digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr bool IsDashPosition(int i) { return i == 9 || i == 14 || i == 19 || i == 24; }

template <class Char>
bool ParseGuidText(const Char* text, GUID& out) {
  if (!text) return false;
  std::uint8_t nibbles[32];
  int count = 0;
  for (int i = 0; i < 38; ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    // An early zero returns at once, so short text is never read past its terminator.
    if (c == 0) return false;
    if (i == 0) {
      if (c != '{') return false;
    } else if (i == 37) {
      if (c != '}') return false;
    } else if (IsDashPosition(i)) {
      if (c != '-') return false;
    } else {
      int v = platform::win::HexDigitValue(c);
      if (v < 0) return false;
      nibbles[count++] = static_cast<std::uint8_t>(v);
    }
  }
  // Trailing characters after the closing brace are refused.
  if (text[38] != 0) return false;
  auto take = [&](int from, int digits) {
    std::uint32_t value = 0;
    // Nibbles 1, 2, 3, 4 with four digits build 0x1234.
    for (int k = 0; k < digits; ++k) value = (value << 4) | nibbles[from + k];
    return value;
  };
  // `out` is assigned only after every check, so a failure leaves it unchanged.
  GUID guid;
  guid.data1 = take(0, 8);
  guid.data2 = static_cast<std::uint16_t>(take(8, 4));
  guid.data3 = static_cast<std::uint16_t>(take(12, 4));
  // data4 takes nibbles 16 to 31, two per byte. The dash at 24 falls after its second byte and is
  // not a field boundary.
  for (int k = 0; k < 8; ++k) guid.data4[k] = static_cast<std::uint8_t>(take(16 + 2 * k, 2));
  out = guid;
  return true;
}

template <class Char>
void FormatGuidText(const GUID& guid, Char* out) {
  static const char digits[] = "0123456789ABCDEF";
  std::uint8_t bytes[16];
  // data1 0x00020400 gives bytes 00 02 04 00, which print as "00020400".
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(guid.data1 >> (24 - 8 * k));
  bytes[4] = static_cast<std::uint8_t>(guid.data2 >> 8);
  bytes[5] = static_cast<std::uint8_t>(guid.data2);
  bytes[6] = static_cast<std::uint8_t>(guid.data3 >> 8);
  bytes[7] = static_cast<std::uint8_t>(guid.data3);
  for (int k = 0; k < 8; ++k) bytes[8 + k] = guid.data4[k];
  int pos = 0;
  int byte = 0;
  out[pos++] = '{';
  // Digit pairs start at odd positions and every group has an even length, so pos lands on each
  // dash exactly and stops at 37.
  while (pos < 37) {
    if (IsDashPosition(pos)) {
      out[pos++] = '-';
      continue;
    }
    out[pos++] = static_cast<Char>(digits[bytes[byte] >> 4]);
    out[pos++] = static_cast<Char>(digits[bytes[byte] & 0xF]);
    ++byte;
  }
  out[37] = '}';
  out[38] = 0;
}

}  // namespace

bool ParseGuid(const char16_t* text, GUID& out) { return ParseGuidText(text, out); }
bool ParseGuid(const char* text, GUID& out) { return ParseGuidText(text, out); }
void FormatGuid(const GUID& guid, char out[39]) { FormatGuidText(guid, out); }
void FormatGuid(const GUID& guid, char16_t out[39]) { FormatGuidText(guid, out); }

}  // namespace platform::com
