#include "Ordana/engine/codec/TextCodec.h"

#include "Platform/win/TextConv.h"

namespace textcodec {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::u16string Encode(std::u16string_view text) {
  std::u16string out;
  out.reserve(1 + 4 * text.size());
  out.push_back(u'A');
  for (char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4)
      out.push_back(static_cast<char16_t>(kHexDigits[(unit >> shift) & 0xF]));
  return out;
}

std::u16string Decode(std::u16string_view encoded) {
  std::u16string result;
  // Groups are read while at least two characters remain; a group that runs
  // past the end is malformed, a single trailing character is ignored.
  for (std::size_t p = 1; p + 1 < encoded.size(); p += 4) {
    if (p + 4 > encoded.size())
      throw ConversionError("encoded text ends inside a group at position " +
                            std::to_string(p + 1));
    unsigned value = 0;
    for (std::size_t i = p; i < p + 4; ++i) {
      const int digit = platform::win::HexDigitValue(encoded[i]);
      if (digit < 0)
        throw ConversionError("encoded text has a group that is not hexadecimal at position " +
                              std::to_string(p + 1));
      value = value * 16 + static_cast<unsigned>(digit);
    }
    result.push_back(static_cast<char16_t>(value));
  }
  return result;
}

}  // namespace textcodec
