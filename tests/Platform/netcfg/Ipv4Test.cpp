/*
 * Checks the routelynx::netcfg helpers that treat IPv4 addresses as plain 32-bit host-order
 * integers: strict dotted-quad parsing and formatting, mask and prefix conversion, and MAC text.
 */
#include "Platform/netcfg/Ipv4.h"

#include <gtest/gtest.h>

using namespace routelynx::netcfg;

TEST(Ipv4, ParsesOnlyStrictDottedQuads)
{
    EXPECT_EQ(parseIpv4("192.168.1.1"), 0xC0A80101u);
    EXPECT_EQ(parseIpv4("0.0.0.0"), 0u);
    EXPECT_EQ(parseIpv4("255.255.255.255"), 0xFFFFFFFFu);
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..2.3", "a.b.c.d",
                            "1.2.3.0004", "-1.2.3.4"})
        EXPECT_FALSE(parseIpv4(bad)) << bad;
    EXPECT_EQ(formatIpv4(0xC0A80101u), "192.168.1.1");
}

TEST(Ipv4, MasksAndPrefixes)
{
    EXPECT_EQ(maskFromPrefix(24), 0xFFFFFF00u);
    EXPECT_EQ(maskFromPrefix(0), 0u);
    EXPECT_EQ(maskFromPrefix(32), 0xFFFFFFFFu);
    EXPECT_EQ(prefixFromMask(0xFFFFFF00u), 24u);
    EXPECT_EQ(prefixFromMask(0u), 0u);
    EXPECT_EQ(prefixFromMask(0xFFFFFFFFu), 32u);
    // 0xFF00FF00 has a gap in its ones, so it is no valid mask and prefixFromMask returns empty.
    EXPECT_FALSE(prefixFromMask(0xFF00FF00u));
}

TEST(Ipv4, MacText)
{
    const MacAddress mac{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    EXPECT_EQ(formatMac(mac), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(parseMac("00:1a:2b:3c:4d:5e"), mac);
    EXPECT_EQ(parseMac("00-1A-2B-3C-4D-5E"), mac);
    EXPECT_FALSE(parseMac("00:1A:2B:3C:4D"));
    EXPECT_FALSE(parseMac("00:1A:2B:3C:4D:5G"));
}
