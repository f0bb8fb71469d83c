/*
 * Checks the IPv4 and MAC text parsers against fixed tables of texts, then checks how maker
 * settings load. Without a settings file the built-in prefix table and own networks hold. With a
 * file, ExtraMacPrefixes adds to the table and MacPrefixes replaces it. OwnNetworks replaces the
 * default networks, and leaving it out brings the defaults back.
 */
#include "Libraries/Pelix/search/MakerSettings.h"
#include "Libraries/Pelix/search/SearchTypes.h"

#include "tests/Libraries/Pelix/search/FakeSearchHost.h"

#include <fstream>
#include <gtest/gtest.h>

namespace pelix::search {
namespace {

// Each case pairs an input text with the text that ToString gives back after ParseIpv4.
TEST(SearchTypes, AddressTextsReadPartByPart) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"192.168.1.1", "192.168.1.1"},
      {"192.168.1.300", "192.168.1.44"},  // a part above 255 keeps its low byte
      {"a.b.c.d", "0.0.0.0"},
      {"10.1.2", "10.1.2.0"},
      {"10.1.2.3x", "10.1.2.3"},
      {"", "0.0.0.0"},
      {"192.168.100.100.100.1", "0.0.0.0"},  // longer than an address field holds: refused
  };
  // Traced from the cases: 300 is 256 + 44, so 44 is kept; a missing fourth part reads as 0; the
  // trailing "x" after the 3 is ignored; text that is not a number or is too long yields 0.0.0.0.
  for (const auto& c : cases) EXPECT_EQ(ParseIpv4(c.text).ToString(), c.expected) << c.text;
}

TEST(SearchTypes, MacTextsNeedSixHexGroups) {
  // Hex in lower or mixed case comes back upper case with colon separators.
  EXPECT_EQ(FormatMac(*ParseMac("02:52:4c:0a:0B:ff")), "02:52:4C:0A:0B:FF");
  EXPECT_EQ(FormatMac(*ParseMac("02-52-4C-00-00-01")),
            "02:52:4C:00:00:01");  // separators not looked at
  // The texts refused here are empty, three groups, a one-digit last group, a non-hex G, an x in
  // the first group, and an overlong text.
  for (const char* bad : {"", "02:52:4C", "02:52:4C:00:00:0", "02:52:4C:00:00:0G",
                          "0x:52:4C:00:00:01", "02:52:4C:00:00:01:02:52:4C:00:00:01:02:52"})
    EXPECT_FALSE(ParseMac(bad).has_value()) << bad;
}

// The path does not exist, so only the built-in values remain: 12 prefixes and 2 own networks.
TEST(MakerSettings, DefaultsHoldWithoutSettingsFile) {
  const auto settings = MakerSettings::Load("/nonexistent/Pelix.ini");
  EXPECT_EQ(settings.macPrefixes.size(), 12u);
  EXPECT_EQ(settings.ownNetworks.size(), 2u);
  EXPECT_FALSE(settings.IsMakerMac(*ParseMac("00:00:00:00:00:00")));
  EXPECT_TRUE(settings.IsMakerMac(*ParseMac("00:13:49:12:34:56")));
}

TEST(MakerSettings, SettingsFileAddsOrReplacesPrefixesAndNetworks) {
  testing::TempFolder folder;
  const std::string file = SettingsFileIn(folder.Path());
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete before Load reads it.
  std::ofstream(file)
      << "[Maker]\nExtraMacPrefixes=02:52:4C, bad, 02:52:4D\nOwnNetworks=10.20.30.40/255.255.0.0\n";
  auto settings = MakerSettings::Load(file);
  // The 12 defaults plus the 2 valid extras give 14; the "bad" entry is skipped.
  EXPECT_EQ(settings.macPrefixes.size(), 14u);
  EXPECT_TRUE(settings.IsMakerMac(*ParseMac("02:52:4C:00:00:01")));
  EXPECT_TRUE(settings.IsMakerMac(*ParseMac("02:52:4D:00:00:01")));
  ASSERT_EQ(settings.ownNetworks.size(), 1u);
  EXPECT_EQ(settings.ownNetworks[0].address.ToString(), "10.20.0.0");

  // Overwriting the file with only MacPrefixes swaps the whole table for one prefix, so the
  // built-in prefix fails. With no OwnNetworks key, the two default networks return.
  std::ofstream(file) << "[Maker]\nMacPrefixes=02:52:4C\n";
  settings = MakerSettings::Load(file);
  EXPECT_EQ(settings.macPrefixes.size(), 1u);
  EXPECT_FALSE(settings.IsMakerMac(*ParseMac("00:13:49:12:34:56")));
  EXPECT_EQ(settings.ownNetworks.size(), 2u);
}

}  // namespace
}  // namespace pelix::search
