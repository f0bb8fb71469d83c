/*
 * Turns IPv6 prefix texts and mixed-family address texts into their canonical form by a round trip
 * through inet_pton and inet_ntop. Any text that either call rejects yields nothing.
 */
#include "Platform/netcfg/Ipv4.h"

#include <arpa/inet.h>
#include <charconv>

namespace platform::netcfg {

std::optional<std::string> CanonicalIpv6Prefix(std::string_view text) {
  const auto slash = text.find('/');
  // The slash must be present with at least one character after it, so both "fe80::1/" and
  // "fe80::1" give nothing.
  if (slash == std::string_view::npos || slash + 1 >= text.size()) return std::nullopt;
  const std::string_view digits = text.substr(slash + 1);
  unsigned prefix = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
  // The size check rejects digit strings longer than three even when their value is in range, so
  // "::1/0064" fails while "::1/064" passes as 64.
  if (error != std::errc() || end != digits.data() + digits.size() || prefix > 128 ||
      digits.size() > 3)
    return std::nullopt;
  const std::string address(text.substr(0, slash));
  in6_addr binary{};
  if (inet_pton(AF_INET6, address.c_str(), &binary) != 1) return std::nullopt;
  char out[INET6_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET6, &binary, out, sizeof out)) return std::nullopt;
  return std::string(out) + "/" + std::to_string(prefix);
}

std::optional<std::pair<int, std::string>> CanonicalIpAddress(std::string_view text) {
  const std::string address(text);
  for (const int family : {AF_INET, AF_INET6}) {
    in6_addr binary{};
    char out[INET6_ADDRSTRLEN] = {};
    if (inet_pton(family, address.c_str(), &binary) == 1 &&
        inet_ntop(family, &binary, out, sizeof out))
      return std::pair<int, std::string>(family, out);
  }
  return std::nullopt;
}

}  // namespace platform::netcfg
