#include "Ipv4.h"

#include "Platform/win/TextConv.h"

#include <cstdio>

#include <arpa/inet.h>
#include <charconv>

namespace routelynx::netcfg {

std::optional<std::string> canonicalIpv6Prefix(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash + 1 >= text.size())
        return std::nullopt;
    const std::string_view digits = text.substr(slash + 1);
    unsigned prefix = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (error != std::errc() || end != digits.data() + digits.size() || prefix > 128 || digits.size() > 3)
        return std::nullopt;
    const std::string address(text.substr(0, slash));
    in6_addr binary{};
    if (inet_pton(AF_INET6, address.c_str(), &binary) != 1)
        return std::nullopt;
    char out[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET6, &binary, out, sizeof out))
        return std::nullopt;
    return std::string(out) + "/" + std::to_string(prefix);
}


std::optional<std::pair<int, std::string>> canonicalIpAddress(std::string_view text)
{
    const std::string address(text);
    for (const int family : {AF_INET, AF_INET6}) {
        in6_addr binary{};
        char out[INET6_ADDRSTRLEN] = {};
        if (inet_pton(family, address.c_str(), &binary) == 1 && inet_ntop(family, &binary, out, sizeof out))
            return std::pair<int, std::string>(family, out);
    }
    return std::nullopt;
}

std::optional<Ipv4> parseIpv4(std::string_view text)
{
    Ipv4 value = 0;
    int parts = 0;
    size_t i = 0;
    while (parts < 4) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return std::nullopt;
        unsigned part = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            part = part * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (part > 255 || digits > 3)
            return std::nullopt;
        value = value << 8 | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.')
                return std::nullopt;
            ++i;
        }
    }
    if (i != text.size())
        return std::nullopt;
    return value;
}

std::string formatIpv4(Ipv4 a)
{
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xff) + "." + std::to_string(a >> 8 & 0xff) +
           "." + std::to_string(a & 0xff);
}

Ipv4 maskFromPrefix(unsigned prefixLength)
{
    if (prefixLength == 0)
        return 0;
    if (prefixLength >= 32)
        return 0xffffffffu;
    return ~((1u << (32 - prefixLength)) - 1);
}

std::optional<unsigned> prefixFromMask(Ipv4 mask)
{
    unsigned prefix = 0;
    while (prefix < 32 && (mask & (0x80000000u >> prefix)))
        ++prefix;
    if (maskFromPrefix(prefix) != mask)
        return std::nullopt;
    return prefix;
}

std::string formatMac(const MacAddress& mac)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::optional<MacAddress> parseMac(std::string_view text)
{
    if (text.size() != 17)
        return std::nullopt;
    MacAddress mac{};
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0 && text[i * 3 - 1] != ':' && text[i * 3 - 1] != '-')
            return std::nullopt;
        unsigned byte = 0;
        for (size_t j = 0; j < 2; ++j) {
            const int nibble = platform::HexDigitValue(text[i * 3 + j]);
            if (nibble < 0)
                return std::nullopt;
            byte = byte << 4 | static_cast<unsigned>(nibble);
        }
        mac[i] = static_cast<std::uint8_t>(byte);
    }
    return mac;
}

} // namespace routelynx::netcfg
