#pragma once
// IPv4 addresses and MAC addresses as the network layer passes them: addresses are 32-bit
// numbers in host order (192.168.1.1 is 0xC0A80101), masks likewise.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace routelynx::netcfg {

using Ipv4 = std::uint32_t;
using MacAddress = std::array<std::uint8_t, 6>;

// Strict dotted quad ("192.168.1.1"); nothing else is accepted.
std::optional<Ipv4> parseIpv4(std::string_view text);
std::string formatIpv4(Ipv4 address);

// 24 -> 255.255.255.0; prefixes above 32 give 255.255.255.255.
Ipv4 maskFromPrefix(unsigned prefixLength);
// 255.255.255.0 -> 24; nothing for a mask whose ones are not contiguous.
std::optional<unsigned> prefixFromMask(Ipv4 mask);

// An IPv6 address with its prefix length ("2001:db8::2/64"), in the canonical text form;
// nothing for anything else (a missing or out-of-range prefix included).
std::optional<std::string> canonicalIpv6Prefix(std::string_view text);

// An IPv4 or IPv6 address without a prefix in its canonical text form, with its family
// (AF_INET or AF_INET6); nothing for anything else.
std::optional<std::pair<int, std::string>> canonicalIpAddress(std::string_view text);

// "00:1A:2B:3C:4D:5E" (upper case, as the interface lists show it).
std::string formatMac(const MacAddress& mac);
std::optional<MacAddress> parseMac(std::string_view text);

} // namespace routelynx::netcfg
