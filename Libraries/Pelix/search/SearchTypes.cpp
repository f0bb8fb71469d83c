#include "SearchTypes.h"

#include "Platform/win/TextConv.h"

namespace pelix::search {

Ipv4Address ParseIpv4(std::string_view text) {
  if (text.size() > kMaxAddressText) return {};
  return Ipv4Address::ParseLenient(text);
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
