#pragma once
// An Ethernet MAC address and its text form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

using MacAddress = std::array<std::uint8_t, 6>;

inline constexpr MacAddress kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// "00:1A:2B:3C:4D:5E": upper case, as the interface lists and the search results show it.
std::string FormatMac(const MacAddress& mac);
// Either case, colons or dashes between the six pairs; nothing for anything else.
std::optional<MacAddress> ParseMac(std::string_view text);
// The search server's reading: six hexadecimal pairs at positions 0, 3, 6, 9, 12 and 15,
// whatever stands between them and after them; nothing for a shorter text or a pair that is not
// hexadecimal.
std::optional<MacAddress> ParseMacLenient(std::string_view text);
inline bool IsZero(const MacAddress& mac) { return mac == MacAddress{}; }

}  // namespace platform::net
