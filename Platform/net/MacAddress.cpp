/*
 * Formats a MAC as six upper-case pairs and reads one back, either strictly with ':' or '-'
 * separators or leniently; both readings go through one shared pair reader.
 */
#include "Platform/net/MacAddress.h"

#include "Platform/win/TextConv.h"

#include <cstdio>

namespace platform::net {

std::string FormatMac(const MacAddress& mac) {
  // 17 characters plus the terminating NUL.
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text;
}

namespace {

// The six pairs at every third position; separators are the caller's business.
std::optional<MacAddress> ReadPairs(std::string_view text) {
  // The sixth pair ends at index 16, so at least 17 bytes must exist before indexing.
  if (text.size() < 17) return std::nullopt;
  MacAddress mac{};
  for (std::size_t i = 0; i < 6; ++i) {
    const int high = platform::win::HexDigitValue(text[i * 3]);
    const int low = platform::win::HexDigitValue(text[i * 3 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return mac;
}

}  // namespace

std::optional<MacAddress> ParseMac(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  // Checks indexes 2, 5, 8, 11 and 14. Colons and dashes may be mixed.
  for (std::size_t i = 1; i < 6; ++i)
    if (text[i * 3 - 1] != ':' && text[i * 3 - 1] != '-') return std::nullopt;
  return ReadPairs(text);
}

std::optional<MacAddress> ParseMacLenient(std::string_view text) { return ReadPairs(text); }

}  // namespace platform::net
