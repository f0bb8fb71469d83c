/*
 * Length-checked front ends to the lenient address and MAC parsers: over-long text is refused
 * before any parsing.
 */
#include "Libraries/Pelix/search/SearchTypes.h"

namespace pelix::search {

Ipv4Address ParseIpv4(std::string_view text) {
  if (text.size() > kMaxAddressText) return {};
  return Ipv4Address::ParseLenient(text);
}

std::optional<MacAddress> ParseMac(std::string_view text) {
  if (text.size() > kMaxAddressText) return std::nullopt;
  return platform::net::ParseMacLenient(text);
}

}  // namespace pelix::search
