#include "SearchTypes.h"

#include <cstdio>

namespace pelix::search {

Ipv4 operator&(const Ipv4& a, const Ipv4& b) {
  return {static_cast<std::uint8_t>(a[0] & b[0]), static_cast<std::uint8_t>(a[1] & b[1]),
          static_cast<std::uint8_t>(a[2] & b[2]), static_cast<std::uint8_t>(a[3] & b[3])};
}

bool IsZero(const Ipv4& address) { return address == Ipv4{}; }
bool IsZero(const MacAddress& mac) { return mac == MacAddress{}; }

std::string FormatIpv4(const Ipv4& a) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
  return text;
}

std::string FormatMac(const MacAddress& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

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
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  MacAddress mac{};
  for (int i = 0; i < 6; ++i) {
    const int high = hex(text[i * 3]), low = hex(text[i * 3 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return mac;
}

}  // namespace pelix::search
