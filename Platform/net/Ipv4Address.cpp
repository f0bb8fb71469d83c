#include "Platform/net/Ipv4Address.h"

#include <arpa/inet.h>
#include <cstdlib>

namespace platform::net {

Ipv4Address Ipv4Address::FromNetworkOrder(std::uint32_t word) { return FromHostOrder(ntohl(word)); }

std::uint32_t Ipv4Address::NetworkOrder() const { return htonl(value_); }

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text) {
  // inet_pton would stop at an embedded NUL and read only the text before it.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string terminated(text);
  in_addr binary{};
  if (inet_pton(AF_INET, terminated.c_str(), &binary) != 1) return std::nullopt;
  return FromNetworkOrder(binary.s_addr);
}

Ipv4Address Ipv4Address::ParseLenient(std::string_view text) {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t start = 0;
  for (auto& byte : bytes) {
    const std::size_t dot = text.find('.', start);
    const std::string part(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    // The low byte of the number, as the server's C conversion has always given it.
    byte = static_cast<std::uint8_t>(std::strtol(part.c_str(), nullptr, 10));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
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
