// The readers of what a device's console says about its own Wi-Fi network, over tables of
// replies as the consoles give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/steps/wifi/DeviceWifiReplies.h"

namespace {

using devicewifi::WifiRead;

// In these tables `mode` reads 0 for WPA2, 1 for WPA, 2 for WEP, 3 for open, and 4 when no known
// security is shown.
struct StatusCase {
  const char* what;
  std::string reply;
  bool wirelessOn, radioOn;
  std::string name;
  int mode;
  std::string key;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.what; }

class StatusReply : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusReply, ReadsTheNetwork) {
  const StatusCase& c = GetParam();
  const WifiRead read = devicewifi::ReadStatusReply(c.reply);
  EXPECT_EQ(read.wirelessOn, c.wirelessOn);
  EXPECT_EQ(read.radioOn, c.radioOn);
  EXPECT_EQ(read.name, c.name);
  EXPECT_EQ(read.mode, c.mode);
  EXPECT_EQ(read.key, c.key);
}

// Builds a reply with wireless and radio on, the name "Home Net", the given security and key line,
// and a closing prompt.
std::string Status(const std::string& security, const std::string& keyLine) {
  return "Wireless : On\r\nRadio    : On\r\nSSID : Home Net\r\nSecurity: " + security + "\r\n" +
         keyLine + "\r\nSALVANTO> ";
}

// Missing lines leave the defaults: wireless and radio on, mode 4, and no name or key. "Wireless :
// Off" ends the reading even where a name follows, and an open network drops a key left over on
// its line.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusReply,
    ::testing::Values(
        StatusCase{"WPA2", Status("WPA2-PSK", "ASCII key : Salv4nto Key"), true, true, "Home Net",
                   0, "Salv4nto Key"},
        StatusCase{"WPA", Status("WPA-PSK", "ASCII key : k3y-1234"), true, true, "Home Net", 1,
                   "k3y-1234"},
        StatusCase{"WEP takes the first ASCII key",
                   Status("Shared", "1 ASCII : abcdefghijklm\r\n2 ASCII : zzz"), true, true,
                   "Home Net", 2, "abcdefghijklm"},
        StatusCase{"open", Status("Open", "ASCII key : left-over"), true, true, "Home Net", 3, ""},
        StatusCase{"no security known", Status("None", ""), true, true, "Home Net", 4, ""},
        StatusCase{"wireless off reads nothing more",
                   "Wireless : Off\r\nSSID : Home\r\nSecurity: Open\r\n", false, true, "", 4, ""},
        StatusCase{"radio off", "Wireless : On\r\nRadio    : Off\r\n", true, false, "", 4, ""},
        StatusCase{"no radio line: the radio is on", "Wireless : On\r\nSSID : Home\r\n", true, true,
                   "Home", 4, ""},
        StatusCase{"leading blanks of the name dropped", "SSID :    Home\r\n", true, true, "Home",
                   4, ""},
        StatusCase{"a name of blanks is none", "SSID :    \r\nSecurity: Open\r\n", true, true, "",
                   3, ""},
        StatusCase{"a key at the end of the reply", "Security: WPA2-PSK\r\nASCII key : tail", true,
                   true, "", 0, "tail"},
        StatusCase{"a label cut at the end", "Security: WPA-PSK\r\nASCII key :", true, true, "", 1,
                   ""},
        StatusCase{"empty reply", "", true, true, "", 4, ""}));

// Only the wording of the scan reply decides whether the wireless side is on.
TEST(WcfgReplies, TheScanTellsWhetherTheWirelessSideIsOn) {
  EXPECT_TRUE(devicewifi::WcfgWirelessOn("Wireless Scanning, please wait...\r\n"));
  EXPECT_FALSE(devicewifi::WcfgWirelessOn("Wireless LAN is disabled\r\n"));
}

// The name is one word after the "SSID01" label and its ":" or "=": leading blanks are skipped, a
// blank or tab ends the name, and any other index (SSID02) gives none.
TEST(WcfgReplies, TheNameIsTheWordAfterItsLabel) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"SSID01: VRX718S-Home\r\nras> ", "VRX718S-Home"},
      {"SSID01:   Home Net\r\n", "Home"},
      {"SSID01=Cafe\tfree\r\n", "Cafe"},
      {"SSID01:", ""},
      {"SSID02: other\r\n", ""}};
  for (const auto& [reply, name] : table) EXPECT_EQ(devicewifi::WcfgSsid(reply), name) << reply;
}

struct SecurityCase {
  const char* what;
  std::string reply;
  int mode;
  std::string key;
};

void PrintTo(const SecurityCase& c, std::ostream* out) { *out << c.what; }

class WcfgSecurity : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(WcfgSecurity, ReadsModeAndKey) {
  const SecurityCase& c = GetParam();
  const WifiRead read = devicewifi::WcfgSecurity(c.reply);
  EXPECT_EQ(read.mode, c.mode);
  EXPECT_EQ(read.key, c.key);
}

// Builds a `wcfg sec` reply for SSID index 1 with the given mode, any extra lines after it, and
// the closing prompt.
std::string Sec(const std::string& mode, const std::string& more) {
  return "SSID index                = 1\r\nSecurity Mode             = " + mode + "\r\n" + more +
         "ras> ";
}

// WEP reads only Key1. An empty Key1 yields "" rather than the value on the next line, and a reply
// without a mode line reads mode 4.
INSTANTIATE_TEST_SUITE_P(
    Table, WcfgSecurity,
    ::testing::Values(
        SecurityCase{"WPA2", Sec("wpa2psk", "Pre-shared key            = Dev1ce Key 718\r\n"), 0,
                     "Dev1ce Key 718"},
        SecurityCase{"WPA", Sec("wpapsk", "Pre-shared key            = k3y$1234\r\n"), 1,
                     "k3y$1234"},
        SecurityCase{"open", Sec("none", "Pre-shared key            = stale\r\n"), 3, ""},
        SecurityCase{"WEP reads Key1 only",
                     Sec("wep",
                         "Key1                      = abcdefghijklm\r\n"
                         "Key2                      = other\r\n"),
                     2, "abcdefghijklm"},
        SecurityCase{"an empty Key1 is no key, not the next line's",
                     Sec("wep",
                         "Key1                      = \r\n"
                         "Key2                      = other\r\n"),
                     2, ""},
        SecurityCase{"WPA2 without its key line", Sec("wpa2psk", ""), 0, ""},
        SecurityCase{"no mode shown", "Invalid command\r\nras> ", 4, ""}));

// Keys are gathered under every kind of label (pre-shared, KeyN, ASCII, "N ASCII") in one reply.
// The empty Key4 adds nothing, and a reply with no key label gives an empty list.
TEST(WcfgReplies, EveryKeyShownIsFoundForTheLog) {
  const std::string reply =
      "Pre-shared key            = psk-1\r\nKey1                      = wep-1\r\n"
      "Key3                      = wep-3\r\nASCII key : ascii-1\r\n2 ASCII : ascii-2\r\n"
      "Key4                      = \r\n";
  EXPECT_THAT(devicewifi::KeysShown(reply),
              ::testing::UnorderedElementsAre("ascii-1", "ascii-2", "psk-1", "wep-1", "wep-3"));
  EXPECT_EQ(devicewifi::KeysShown("SSID01: Home\r\n"), std::vector<std::string>{});
}

// The key is found whatever the firmware calls its label and however it spaces the "=".
TEST(WcfgReplies, AKeyIsFoundUnderEveryLabelSpelling) {
  // Labels match in any letter case, and the separator is ":" or "=", with or without blanks
  // around it.
  const std::pair<const char*, const char*> cases[] = {
      {"Pre-Shared Key            = Sp3lled-Key\r\n", "Sp3lled-Key"},
      {"PRE-SHARED KEY=Upper-K3y\r\n", "Upper-K3y"},
      {"Pre-shared key=NoBlank-K3y\r\n", "NoBlank-K3y"},
      {"WPA Passphrase : Phrase-K3y\r\n", "Phrase-K3y"},
      {"wpa passphrase=lower-K3y", "lower-K3y"},
      {"key=value-K3y\r\n", "value-K3y"},
      {"Key = spaced-K3y\r\n", "spaced-K3y"},
      {"KEY1 = wep-K3y-1\r\n", "wep-K3y-1"},
      {"ascii key: ascii-K3y\r\n", "ascii-K3y"},
      {"1 ascii : wep-ascii\r\n", "wep-ascii"},
  };
  // Each reply yields exactly one key, so no label is matched twice on a line.
  for (const auto& [reply, key] : cases)
    EXPECT_THAT(devicewifi::KeysShown(reply), ::testing::ElementsAre(key)) << reply;
  // Words that only hold a label, and a line without a value, show no key.
  for (const char* reply : {"keyboard = us\r\n", "monkey: 1\r\n", "Pre-shared key =   \r\n",
                            "Security Mode             = wpa2psk\r\n"})
    EXPECT_EQ(devicewifi::KeysShown(reply), std::vector<std::string>{}) << reply;
}

// Blanks between digits join into one number ("1 1" reads 11). Anything that is not a number, or
// no label at all, reads 13, which, like 0, 12 and -1, is not a usable recommendation.
TEST(ChannelSurvey, TheRecommendationIsTheNumberAfterItsLabel) {
  const std::vector<std::pair<std::string, int>> table = {{"Recommend Channel: 11\r\nras> ", 11},
                                                          {"Recommend Channel:  1 1\r\n", 11},
                                                          {"Recommend Channel: 3", 3},
                                                          {"Recommend Channel: 13\r\n", 13},
                                                          {"Recommend Channel: auto\r\n", 13},
                                                          {"Recommend Channel:\r\n", 13},
                                                          {"no label\r\n", 13}};
  for (const auto& [reply, channel] : table)
    EXPECT_EQ(devicewifi::RecommendedChannel(reply), channel) << reply;
  EXPECT_TRUE(devicewifi::IsUsableRecommendation(11));
  for (int channel : {0, 12, 13, -1}) EXPECT_FALSE(devicewifi::IsUsableRecommendation(channel));
}

// A survey as the sample VRX718S EE shows it.
const std::string kSurvey =
    "Wireless Scanning, please wait...\r\n"
    " #  SSID                  BSSID               Channel  Signal  Security\r\n"
    "------------------------------------------------------------------------\r\n"
    " 1  Neighbour-A           00:1a:2b:3c:4d:01         1     70%  WPA2-PSK\r\n"
    " 2  Neighbour-B           00:1a:2b:3c:4d:02         6     55%  WPA-PSK\r\n"
    " 3  Neighbour-C           00:1a:2b:3c:4d:03        11     40%  WPA2-PSK\r\n"
    "Recommend Channel: 11\r\nras> ";

std::vector<std::pair<int, int>> Pairs(const std::vector<TWLAN>& networks) {
  std::vector<std::pair<int, int>> pairs;
  for (const TWLAN& n : networks) pairs.emplace_back(n.Channel, n.Signal);
  return pairs;
}

// Rows keep their order: each gets its row number, the number as text for its name, and an
// all-zero MAC; channel and signal come from the columns.
TEST(ChannelSurvey, EachRowGivesChannelAndSignal) {
  const auto networks = devicewifi::ParseSurvey(kSurvey);
  ASSERT_TRUE(networks.has_value());
  EXPECT_EQ(Pairs(*networks), (std::vector<std::pair<int, int>>{{1, 70}, {6, 55}, {11, 40}}));
  for (std::size_t i = 0; i < networks->size(); ++i) {
    EXPECT_EQ((*networks)[i].Number, static_cast<int>(i + 1));
    EXPECT_EQ((*networks)[i].Ssid, std::to_string(i + 1)) << "numbered, not named";
    EXPECT_EQ((*networks)[i].Mac, "00:00:00:00:00:00");
  }
}

// A rule line starts the table and only lines holding "%" are rows. A channel that cannot be read
// becomes 13, a signal that cannot be read becomes 0. Without a rule line the result is
// `std::nullopt`, while a rule with no rows gives an empty list.
TEST(ChannelSurvey, RowsThatCannotBeReadStillCount) {
  const std::string rule = "------------------------\n";
  const std::string name(20, ' ');  // the name and address columns, outside what is read
  const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> table = {
      {"no table at all: the channel has no basis", {}},
      {rule, {}},
      {rule + name + "x     70%\n", {{13, 70}}},              // channel no number
      {rule + name + "6     --%\n", {{6, 0}}},                // signal no number
      {rule + name + "6%\n", {{6, 0}}},                       // no signal
      {rule + name + "9    12%", {{9, 12}}},                  // the last row cut short
      {rule + "no row\n\n" + name + "3   30%\n", {{3, 30}}},  // lines without "%" are no rows
      {rule + "%\n", {{13, 0}}},                              // nothing before the "%"
      {rule + std::string(50000, 'x') + "%\n", {{13, 0}}}};   // a 50 KB line
  EXPECT_FALSE(devicewifi::ParseSurvey(table[0].first).has_value());
  for (std::size_t i = 1; i < table.size(); ++i) {
    const auto networks = devicewifi::ParseSurvey(table[i].first);
    ASSERT_TRUE(networks.has_value()) << i;
    EXPECT_EQ(Pairs(*networks), table[i].second) << i;
  }
}

// The sample survey's channels and levels make the least loaded channel neither 6 (no survey)
// nor the recommendation.
TEST(ChannelSurvey, TheSampleSurveysLeastLoadedChannelIsItsOwn) {
  const auto networks = devicewifi::ParseSurvey(kSurvey);
  ASSERT_TRUE(networks.has_value());
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // Converts the pairs to `int32_t` because `TBestChannel::Choose` takes that type; the values are
  // unchanged.
  for (const auto& [channel, signal] : Pairs(*networks)) pairs.emplace_back(channel, signal);
  // The channels 1, 6 and 11 at 70, 55 and 40 are expected to give a choice other than 6 and other
  // than 11.
  const int best = TBestChannel::Choose(pairs);
  EXPECT_NE(best, 6);
  EXPECT_NE(best, 11);
}

}  // namespace
