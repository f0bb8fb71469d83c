// The security console line, the summary and the settings file's parameter lines of the Wi-Fi
// set-ups.
#include <gtest/gtest.h>

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/TSAWLANsetup.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace {

// Wraps a key in angle brackets, so each expected string shows which text key the code looked up:
// Text("WLAN_FILE_1") gives "<WLAN_FILE_1>".
std::string Text(const char* key) { return std::string("<") + key + ">"; }

struct LineCase {
  uint8_t security;
  const char* key;
  const char* line;
};

TEST(WifiSummary, SecurityLineByCodeAndKeyLength) {
  // Code 1 picks WEP64 or WEP128 by key length: keys of 5 and 10 characters give WEP64, and keys
  // of 13 and 26 give WEP128. Codes 2 and 4 give WPA, codes 3 and 5 give WPA2, and codes 6 and 7
  // give an empty line.
  const LineCase cases[] = {
      {0, "", "WLAN_SEC_NO"},
      {1, "abcde", "WLAN_SEC_WEP64"},
      {1, "1234567890", "WLAN_SEC_WEP64"},
      {1, "abcdefghijklm", "WLAN_SEC_WEP128"},
      {1, "0123456789abcdef0123456789", "WLAN_SEC_WEP128"},
      {2, "k", "WLAN_SEC_WPA"},
      {4, "k", "WLAN_SEC_WPA"},
      {3, "k", "WLAN_SEC_WPA2"},
      {5, "k", "WLAN_SEC_WPA2"},
      {6, "k", ""},
      {7, "k", ""},
  };
  // The streamed code and key name the failing row, because one loop checks every case.
  for (const LineCase& c : cases)
    EXPECT_EQ(wifisummary::SecurityLineKey(c.security, c.key), c.line)
        << int(c.security) << " " << c.key;
}

struct SummaryCase {
  uint8_t security;
  wifisummary::Summary summary;
};

TEST(WifiSummary, SummaryByCode) {
  // Each row holds the name, authentication, cipher, key and key index. Only WEP carries key index
  // "1", and open shows "-" for the key. Code 6 still yields a summary, made of dashes only, while
  // code 7 yields none (see below).
  const SummaryCase cases[] = {
      {0, {"Net", "<htmWLAN_SEC_OPEN>", "<htmWLAN_SEC_DISABLED>", "-", "-"}},
      {1, {"Net", "<htmWLAN_SEC_OPEN>", "<htmWLAN_SEC_WEP>", "Key", "1"}},
      {2, {"Net", "<htmWLAN_SEC_WPA>", "<htmWLAN_SEC_TKIP>", "Key", "-"}},
      {4, {"Net", "<htmWLAN_SEC_WPA>", "<htmWLAN_SEC_TKIP>", "Key", "-"}},
      {3, {"Net", "<htmWLAN_SEC_WPA2>", "<htmWLAN_SEC_AES>", "Key", "-"}},
      {5, {"Net", "<htmWLAN_SEC_WPA2>", "<htmWLAN_SEC_AES>", "Key", "-"}},
      {6, {"-", "-", "-", "-", "-"}},
  };
  for (const SummaryCase& c : cases) {
    // The key lookup is passed in, so the summary texts come back as bracketed keys such as
    // "<htmWLAN_SEC_WPA2>".
    const auto summary = wifisummary::SummaryOf(c.security, "Net", "Key", Text);
    ASSERT_TRUE(summary) << int(c.security);
    EXPECT_EQ(summary->ssid, c.summary.ssid) << int(c.security);
    EXPECT_EQ(summary->auth, c.summary.auth) << int(c.security);
    EXPECT_EQ(summary->cipher, c.summary.cipher) << int(c.security);
    EXPECT_EQ(summary->key, c.summary.key) << int(c.security);
    EXPECT_EQ(summary->keyIndex, c.summary.keyIndex) << int(c.security);
  }
  EXPECT_FALSE(wifisummary::SummaryOf(7, "Net", "Key", Text)) << "an unknown code leaves it";
}

TEST(WifiSummary, TheOwnModesSetUpWpa2WpaWepAndOpen) {
  // The device's own modes 0 to 3 map to codes 5, 4, 1 and 0 (WPA2, WPA, WEP, open), so the same
  // summary code serves both paths.
  EXPECT_EQ(wifisummary::SecurityOfOwnMode(0), std::optional<uint8_t>(5));
  EXPECT_EQ(wifisummary::SecurityOfOwnMode(1), std::optional<uint8_t>(4));
  EXPECT_EQ(wifisummary::SecurityOfOwnMode(2), std::optional<uint8_t>(1));
  EXPECT_EQ(wifisummary::SecurityOfOwnMode(3), std::optional<uint8_t>(0));
  EXPECT_FALSE(wifisummary::SecurityOfOwnMode(4)) << "Wi-Fi off has no summary";
}

TEST(WifiSummary, TheFiveParameterLines) {
  TSetup state;
  // Fill copies the summary into the state, and ParameterLines reads it back. The order is key 1,
  // 2, 0, 3, 4, each as a key, a tab and a value ending in CR LF. Keys 2, 3 and 4 get a second
  // tab.
  wifisummary::Fill(state, *wifisummary::SummaryOf(1, "Home", "abcdefghijklm", Text));
  EXPECT_EQ(wifisummary::ParameterLines(state, Text),
            "<WLAN_FILE_1>\t<htmWLAN_SEC_OPEN>\r\n"
            "<WLAN_FILE_2>\t\t<htmWLAN_SEC_WEP>\r\n"
            "<WLAN_FILE_0>\tHome\r\n"
            "<WLAN_FILE_3>\t\tabcdefghijklm\r\n"
            "<WLAN_FILE_4>\t\t1\r\n");
}

// The device's own set-up writes the recommendations, then the same five lines; the WEP advice
// only for WPA2 and WPA.
TEST(WifiSummary, TheOwnSetUpsFileEndsWithTheParameterLines) {
  // The settings-file writer takes a QString lookup, while the summary code takes a const char*
  // one. Both wrap the key in the same brackets, so their texts can be compared.
  const auto text = [](const QString& key) { return "<" + key + ">"; };
  // Mode 0 is WPA2 and mode 2 is WEP. WlanSecurity holds the own mode, which SecurityOfOwnMode
  // turns into the summary code.
  for (const int mode : {0, 2}) {
    TSetup state;
    state.WlanSecurity = static_cast<uint8_t>(mode);
    wifisummary::Fill(state, *wifisummary::SummaryOf(*wifisummary::SecurityOfOwnMode(mode), "Home",
                                                     "secret-key", Text));
    const std::string file = TSAWLANsetup::SettingsFileText(state, text);
    const std::string lines = wifisummary::ParameterLines(state, Text);
    ASSERT_GE(file.size(), lines.size());
    // The file must end in exactly the five parameter lines, after the recommendations.
    EXPECT_EQ(file.substr(file.size() - lines.size()), lines) << mode;
    // WPA2 has one more line than WEP, the WEP advice, and "(WEP)" appears only in that case.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), mode == 0 ? 13 : 12) << mode;
    EXPECT_EQ(file.find("(WEP)") != std::string::npos, mode == 0) << mode;
  }
}

}  // namespace
