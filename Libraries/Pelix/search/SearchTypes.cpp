#include "SearchTypes.h"

#include "Platform/win/TextConv.h"

namespace pelix::search {

Ipv4 ParseIpv4(std::string_view text) {
  Ipv4 result{};
  if (text.size() > kMaxAddressText) return result;
  std::size_t pos = 0;
  for (int part = 0; part < 4 && pos <= text.size(); ++part) {
    // Like atoi: optional blanks and sign, then digits up to the first non-digit.
    std::size_t end = text.find('.', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(pos, end - pos);
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    unsigned value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) value = value * 10 + unsigned(piece[i] - '0');
    result[part] = static_cast<std::uint8_t>(negative ? 0u - value : value);
    pos = end + 1;
  }
  return result;
}

std::optional<MacAddress> ParseMac(std::string_view text) {
  if (text.size() < 17 || text.size() > kMaxAddressText) return std::nullopt;
  MacAddress mac{};
  for (int i = 0; i < 6; ++i) {
    const int high = platform::HexDigitValue(text[i * 3]), low = platform::HexDigitValue(text[i * 3 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return mac;
}

}  // namespace pelix::search
