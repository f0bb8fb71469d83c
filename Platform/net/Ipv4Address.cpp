/*
 * Converts addresses between host order, network order and text, using three text readings of
 * differing strictness, and checks that a mask is a contiguous prefix.
 */
#include "Platform/net/Ipv4Address.h"

#include <arpa/inet.h>

namespace platform::net {

Ipv4Address Ipv4Address::FromNetworkOrder(std::uint32_t word) { return FromHostOrder(ntohl(word)); }

std::uint32_t Ipv4Address::NetworkOrder() const { return htonl(value_); }

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text) {
  // inet_pton would stop at an embedded NUL and read only the text before it.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // inet_pton needs a NUL-terminated string, so the view is copied.
  const std::string terminated(text);
  in_addr binary{};
  if (inet_pton(AF_INET, terminated.c_str(), &binary) != 1) return std::nullopt;
  return FromNetworkOrder(binary.s_addr);
}

std::optional<Ipv4Address> Ipv4Address::ParseClassic(std::string_view text) {
  const std::string terminated(text);
  const in_addr_t parsed = inet_addr(terminated.c_str());
  if (parsed == INADDR_NONE) return std::nullopt;
  return FromNetworkOrder(parsed);
}

Ipv4Address Ipv4Address::ParseLenient(std::string_view text) {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t pos = 0;
  for (std::size_t part = 0; part < 4 && pos <= text.size(); ++part) {
    // Like atoi: optional blanks and sign, then digits up to the first non-digit; the number is
    // taken modulo 256 whatever its size.
    std::size_t end = text.find('.', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(pos, end - pos);
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    unsigned value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
      value = value * 10 + unsigned(piece[i] - '0');
    // Unsigned negation wraps, and the cast keeps the low byte: "-1" becomes 255 and "300" becomes
    // 44.
    bytes[part] = static_cast<std::uint8_t>(negative ? 0u - value : value);
    // After the last part, end is text.size() and pos becomes size()+1, which ends the loop; any
    // missing parts stay 0.
    pos = end + 1;
  }
  return FromBytes(bytes);
}

std::optional<unsigned> Ipv4Address::PrefixOfMask() const {
  unsigned prefix = 0;
  while (prefix < 32 && (value_ & (0x80000000u >> prefix))) ++prefix;
  if (MaskFromPrefix(prefix) != *this) return std::nullopt;
  return prefix;
}

std::string Ipv4Address::ToString() const {
  return std::to_string(value_ >> 24) + "." + std::to_string(value_ >> 16 & 0xff) + "." +
         std::to_string(value_ >> 8 & 0xff) + "." + std::to_string(value_ & 0xff);
}

}  // namespace platform::net
