/*
 * Pins down three ways Ipv4Address reads text: strict, lenient and classic. It also covers
 * conversions between byte, host-order and network-order forms, mask and prefix arithmetic,
 * SameNetwork, and the strict and lenient MacAddress text functions. Each table case pairs an
 * input with what it must read as, and the input is streamed into the assertion so a failing case
 * names itself.
 */
#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

#include <gtest/gtest.h>

using namespace platform::net;

TEST(Ipv4Address, ParsesOnlyDottedQuadsAsInetPtonDoes) {
  EXPECT_EQ(Ipv4Address::Parse("192.168.1.1"), Ipv4Address::FromHostOrder(0xC0A80101u));
  EXPECT_EQ(Ipv4Address::Parse("0.0.0.0"), Ipv4Address());
  EXPECT_EQ(Ipv4Address::Parse("255.255.255.255"), kBroadcastIpv4);
  // Leading zeros, signs, surrounding blanks, empty parts, wrong part counts and any part above
  // 255 all make Parse return empty.
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..2.3",
                          "a.b.c.d", "1.2.3.0004", "-1.2.3.4", "01.2.3.4"})
    EXPECT_FALSE(Ipv4Address::Parse(bad)) << bad;
  // A text with an embedded NUL is not the address before it.
  EXPECT_FALSE(Ipv4Address::Parse(std::string_view("1.2.3.4\0x", 9)));
  EXPECT_EQ(Ipv4Address(192, 168, 1, 1).ToString(), "192.168.1.1");
}

TEST(Ipv4Address, LenientPartsAsTheSearchServerReadsThem) {
  struct Case {
    const char* text;
    const char* read;
  } cases[] = {{"192.168.1.1", "192.168.1.1"}, {"1.2.3.300", "1.2.3.44"},
               {"10.1x.2", "10.1.2.0"},        {"", "0.0.0.0"},
               {"1.2.3.4.5", "1.2.3.4"},       {"-1.2.3.4", "255.2.3.4"},
               {" 1.\t2.+3.4", "1.2.3.4"},     {"1.2.3.4294967297", "1.2.3.1"}};
  // Lenient reading never fails. Out-of-range parts wrap modulo 256: 300 gives 44, 4294967297
  // gives 1 and -1 gives 255. Missing parts read as 0, blanks and a plus sign before a part are
  // skipped, and text after the fourth part is ignored.
  for (const auto& c : cases)
    EXPECT_EQ(Ipv4Address::ParseLenient(c.text).ToString(), c.read) << c.text;
}

TEST(Ipv4Address, ClassicPartsAsTheTelnetSessionReadsThem) {
  struct Case {
    const char* text;
    const char* read;  // empty: refused
  } cases[] = {{"192.168.1.1", "192.168.1.1"},
               {"10.1", "10.0.0.1"},
               {"0x7f.1", "127.0.0.1"},
               {"010.0.0.1", "8.0.0.1"},
               {"1.2.3.256", ""},
               {"255.255.255.255", ""},
               {"", ""},
               {"1.2.3.4 x", "1.2.3.4"}};
  for (const auto& c : cases) {
    const auto read = Ipv4Address::ParseClassic(c.text);
    EXPECT_EQ(read ? read->ToString() : "", c.read) << c.text;
  }
}

TEST(Ipv4Address, ByteAndWordFormsAreOneValue) {
  const Ipv4Address address(192, 168, 1, 61);
  // 3232235837 = 192·2^24 + 168·2^16 + 1·2^8 + 61.
  EXPECT_EQ(address.HostOrder(), 3232235837u);
  EXPECT_EQ(address.Bytes(), (std::array<std::uint8_t, 4>{192, 168, 1, 61}));
  EXPECT_EQ(Ipv4Address::FromNetworkOrder(address.NetworkOrder()), address);
  EXPECT_EQ(Ipv4Address::FromBytes(address.Bytes()), address);
}

TEST(Ipv4Address, MasksAndPrefixes) {
  EXPECT_EQ(Ipv4Address::MaskFromPrefix(24), Ipv4Address(255, 255, 255, 0));
  EXPECT_EQ(Ipv4Address::MaskFromPrefix(0), Ipv4Address());
  // A prefix above 32 saturates to the all-ones mask instead of failing.
  EXPECT_EQ(Ipv4Address::MaskFromPrefix(40), kBroadcastIpv4);
  EXPECT_EQ(Ipv4Address(255, 255, 255, 0).PrefixOfMask(), 24u);
  EXPECT_EQ(Ipv4Address().PrefixOfMask(), 0u);
  EXPECT_EQ(kBroadcastIpv4.PrefixOfMask(), 32u);
  EXPECT_FALSE(Ipv4Address(255, 0, 255, 0).PrefixOfMask());
}

TEST(Ipv4Address, SameNetworkUnderTheMask) {
  const Ipv4Address mask(255, 255, 255, 0);
  EXPECT_TRUE(SameNetwork({192, 168, 1, 2}, {192, 168, 1, 254}, mask));
  EXPECT_FALSE(SameNetwork({192, 168, 1, 2}, {192, 168, 2, 2}, mask));
  // Under a mask of all zeros, any two addresses count as one network.
  EXPECT_TRUE(SameNetwork({10, 0, 0, 1}, {192, 168, 2, 2}, Ipv4Address()));
}

TEST(MacAddress, Text) {
  const MacAddress mac{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  EXPECT_EQ(FormatMac(mac), "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(ParseMac("00:1a:2b:3c:4d:5e"), mac);
  EXPECT_EQ(ParseMac("00-1A-2B-3C-4D-5E"), mac);
  // A missing pair, a non-hex digit or a separator other than colon or dash fails the strict
  // parse.
  EXPECT_FALSE(ParseMac("00:1A:2B:3C:4D"));
  EXPECT_FALSE(ParseMac("00:1A:2B:3C:4D:5G"));
  EXPECT_FALSE(ParseMac("00;1A:2B:3C:4D:5E"));
}

TEST(MacAddress, LenientReadingLooksOnlyAtTheSixPairs) {
  const MacAddress mac{0x02, 0x52, 0x4c, 0x0a, 0x0b, 0xff};
  // Lenient reading takes six two-digit hex pairs with any one separator between them and ignores
  // what follows the sixth. Every pair must still be exactly two hex digits.
  for (const char* text :
       {"02:52:4c:0a:0B:ff", "02-52-4C-0A-0B-FF", "02;52.4C 0A_0B/FF", "02:52:4C:0A:0B:FF:77"})
    EXPECT_EQ(ParseMacLenient(text), mac) << text;
  for (const char* bad :
       {"", "02:52:4C", "02:52:4C:0A:0B:F", "02:52:4C:0A:0B:FG", "0x:52:4C:0A:0B:FF"})
    EXPECT_FALSE(ParseMacLenient(bad)) << bad;
  EXPECT_FALSE(ParseMac("02;52.4C 0A_0B/FF"));  // the strict reading wants colons or dashes
}
