// The reading of a device's own Wi-Fi over a console of the test's own: the wcfg reading that
// stops where the wireless side is off or a line goes unanswered, the survey that switches the
// radio on for itself and off again whatever came, a cancel included, the channel it gives, and
// the keys shown that are on the log's secret list before their reply is logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/DeviceWifiReading.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

namespace devicewifireadingtest {

using devicewifi::Answer;

const char* const kKey = "Dev1ce Key 718";

// Looks up the whole text, not a part of it, in the log's secret list as it stands at the moment
// of the call, so it can tell whether a key is registered while a reply is being logged.
bool OnSecretList(const std::string& text) {
  std::vector<std::string> secrets;
  LogSecrets::Collect(secrets);
  return std::find(secrets.begin(), secrets.end(), text) != secrets.end();
}

// The device: its replies by line, the step's stop after so many lines sent, the log.
struct TableDevice {
  // Answers each line sent from its table of replies, keyed by the line, and records every line
  // sent in `sent`, which the tests compare in order.
  ReplyTableChannel channel;
  // The step counts as stopped once this many lines have gone out: 1000 means a test never stops,
  // 0 means it stops before the first line, and 2 lets exactly two lines out.
  std::size_t stopAfterLines = 1000;
  std::vector<std::string> log;
  // Whether the key was on the secret list whenever a reply showing it was logged.
  bool keyCut = true;
  devicewifi::ShownKeys shown;

  // Wires the reading to the table: lines go out through `SendLinesOver`, whose stop test is the
  // count of lines sent. The section "WLAN" with key "ON" or "OFF" gives the radio lines, and any
  // other pair gives none, as a model without them would. Each logged text is checked against the
  // secret list as it arrives.
  devicewifi::Asking Asking() {
    return {
        .send =
            [this](const std::vector<std::string>& lines, const consolelines::SendPolicy& policy) {
              return consolelines::SendLinesOver(
                  channel, consolelines::AsLines(lines, policy), policy,
                  {.log = [this](const std::string& t) { log.push_back(t); },
                   .stopped = [this] { return channel.sent.size() >= stopAfterLines; }});
            },
        .lines =
            [](const std::string& section, const std::string& key) {
              if (section == "WLAN" && key == "ON") return std::vector<std::string>{"wlan on"};
              if (section == "WLAN" && key == "OFF") return std::vector<std::string>{"wlan off"};
              return std::vector<std::string>();
            },
        .log =
            [this](const std::string& text) {
              // A single logged text that holds the key while the key is not on the secret list
              // clears `keyCut` for good; later texts cannot set it back.
              if (text.find(kKey) != std::string::npos && !OnSecretList(kKey)) keyCut = false;
              log.push_back(text);
            },
        .shown = shown};
  }
  // True when any log line contains `part` anywhere in it.
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }
};

// A `wcfg sec` reply for WPA2 that shows the key on its "Pre-shared key" line and ends at the
// console prompt.
const std::string kSecurity = std::string(
                                  "SSID index                = 1\r\n"
                                  "Security Mode             = wpa2psk\r\n"
                                  "Pre-shared key            = ") +
                              kKey + "\r\nras> ";

// The three lines go out in this order. The key reaches the log, and the test expects it to be on
// the secret list by the time its reply is logged.
TEST(WcfgReading, ReadsNameSecurityAndKeyWithTheKeyCutFromTheLog) {
  TableDevice device;
  device.channel.replies["wlan scan"] = {"Wireless Scanning, please wait...\r\n"};
  device.channel.replies["wcfg ssid display"] = {"SSID01: VRX718S-Home\r\nras> "};
  device.channel.replies["wcfg sec 1 show"] = {kSecurity};
  devicewifi::WifiRead read;
  EXPECT_EQ(devicewifi::ReadWcfg(device.Asking(), read), Answer::Answered);
  EXPECT_TRUE(read.wirelessOn);
  EXPECT_EQ(read.name, "VRX718S-Home");
  EXPECT_EQ(read.mode, devicewifi::kWpa2);
  EXPECT_EQ(read.key, kKey);
  EXPECT_TRUE(device.Logged(kKey));
  EXPECT_TRUE(device.keyCut);
  EXPECT_EQ(device.channel.sent,
            (std::vector<std::string>{"wlan scan", "wcfg ssid display", "wcfg sec 1 show"}));
}

// A scan reply saying the wireless LAN is disabled still counts as answered, but no `wcfg` line
// follows it.
TEST(WcfgReading, AWirelessSideThatIsOffIsAllThereIsToRead) {
  TableDevice device;
  device.channel.replies["wlan scan"] = {"Wireless LAN is disabled\r\n"};
  devicewifi::WifiRead read;
  EXPECT_EQ(devicewifi::ReadWcfg(device.Asking(), read), Answer::Answered);
  EXPECT_FALSE(read.wirelessOn);
  EXPECT_EQ(device.channel.sent, std::vector<std::string>{"wlan scan"});
}

// "wcfg ssid display" has no reply in the table, so the reading ends there, "wcfg sec 1 show" is
// never sent, and the unanswered line is named in the log.
TEST(WcfgReading, ALineLeftUnansweredEndsTheReadingAndIsLogged) {
  TableDevice device;
  device.channel.replies["wlan scan"] = {"Wireless Scanning, please wait...\r\n"};
  devicewifi::WifiRead read;
  EXPECT_EQ(devicewifi::ReadWcfg(device.Asking(), read), Answer::NoAnswer);
  EXPECT_EQ(device.channel.sent, (std::vector<std::string>{"wlan scan", "wcfg ssid display"}));
  EXPECT_TRUE(device.Logged("No answer to \"wcfg ssid display\""));
}

// With `stopAfterLines` at 0 the stop test is already true before the first send, so the result is
// `Stopped` rather than `NoAnswer`.
TEST(WcfgReading, NothingIsSentOnceTheStepIsToStop) {
  TableDevice device;
  device.stopAfterLines = 0;
  devicewifi::WifiRead read;
  EXPECT_EQ(devicewifi::ReadWcfg(device.Asking(), read), Answer::Stopped);
  EXPECT_TRUE(device.channel.sent.empty());
}

// The braces end the life of `shown`: the key it found in the reply stays on the secret list only
// until then.
TEST(ShownKeys, LeaveTheSecretListWithTheirRun) {
  {
    devicewifi::ShownKeys shown;
    shown.Add(kSecurity);
    EXPECT_TRUE(OnSecretList(kKey));
  }
  EXPECT_FALSE(OnSecretList(kKey));
}

// A survey that recommends channel 13 and lists two networks, on channel 1 at 70% and on channel 6
// at 55%.
const char* const kSurvey =
    " #  SSID                  BSSID               Channel  Signal  Security\r\n"
    "------------------------------------------------------------------------\r\n"
    " 1  Neighbour-A           00:1a:2b:3c:4d:01         1     70%  WPA2-PSK\r\n"
    " 2  Neighbour-B           00:1a:2b:3c:4d:02         6     55%  WPA-PSK\r\n"
    "Recommend Channel: 13\r\nras> ";

// `scans` holds the replies to successive "wlan scan" lines in order, and `std::nullopt` stands
// for a scan that gets no answer.
struct SurveyCase {
  const char* name;
  std::deque<std::optional<std::string>> scans;
  std::size_t stopAfterLines;
  Answer answer;
  std::vector<std::string> sent;
};

void PrintTo(const SurveyCase& c, std::ostream* out) { *out << c.name; }

class Survey : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(Survey, SwitchesTheRadioOnForItselfAndOffAgainWhateverCame) {
  const SurveyCase& c = GetParam();
  TableDevice device;
  device.channel.replies["wlan scan"] = c.scans;
  device.channel.replies["wlan on"] = {"OK"};
  device.channel.replies["wlan off"] = {"OK"};
  device.stopAfterLines = c.stopAfterLines;
  std::string reply;
  // The reply passed out is compared only when the survey was answered.
  EXPECT_EQ(devicewifi::Survey(device.Asking(), {"wlan scan"}, reply), c.answer);
  EXPECT_EQ(device.channel.sent, c.sent);
  if (c.answer == Answer::Answered) {
    EXPECT_EQ(reply, kSurvey);
  }
}

// With the radio off, the first scan is followed by "wlan on", a second scan and "wlan off". In
// the stopped case two lines (the scan and "wlan on") reach the limit, so the second scan is never
// sent, yet "wlan off" still goes out as a third line.
INSTANTIATE_TEST_SUITE_P(
    Radios, Survey,
    ::testing::Values(SurveyCase{"RadioOn", {kSurvey}, 1000, Answer::Answered, {"wlan scan"}},
                      SurveyCase{"RadioOff",
                                 {"Radio is off\r\n", kSurvey},
                                 1000,
                                 Answer::Answered,
                                 {"wlan scan", "wlan on", "wlan scan", "wlan off"}},
                      SurveyCase{"TheSecondScanUnanswered",
                                 {"Radio is off\r\n", std::nullopt},
                                 1000,
                                 Answer::NoAnswer,
                                 {"wlan scan", "wlan on", "wlan scan", "wlan off"}},
                      // A cancel before the second scan: the radio still goes off.
                      SurveyCase{"StoppedWithTheRadioOn",
                                 {"Radio is off\r\n", kSurvey},
                                 2,
                                 Answer::Stopped,
                                 {"wlan scan", "wlan on", "wlan off"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no radio line for this model there is nothing to switch on, so the first scan's "Radio is
// off" is final and nothing further is sent.
TEST(SurveyRadio, AModelWithoutTheRadioLineReadsNoAnswer) {
  TableDevice device;
  device.channel.replies["wlan scan"] = {"Radio is off\r\n"};
  devicewifi::Asking asking = device.Asking();
  asking.lines = [](const std::string&, const std::string&) { return std::vector<std::string>(); };
  std::string reply;
  EXPECT_EQ(devicewifi::Survey(asking, {"wlan scan"}, reply), Answer::NoAnswer);
  EXPECT_EQ(device.channel.sent, std::vector<std::string>{"wlan scan"});
}

struct ChannelCase {
  const char* name;
  std::string survey;
  bool noScan;
  int channel;
  std::optional<std::size_t> networks;
  bool logged;
};

void PrintTo(const ChannelCase& c, std::ostream* out) { *out << c.name; }

class TakeChannel : public ::testing::TestWithParam<ChannelCase> {};

// Starts from `WlanNoScan` true and channel 3, so each case shows which of the two fields
// `TakeChannel` changed.
TEST_P(TakeChannel, IsTheRecommendationElseTheLeastLoadedOfTheSurvey) {
  const ChannelCase& c = GetParam();
  TSetup state;
  state.WlanNoScan = true;
  state.WlanChannelNo = 3;
  // The least loaded: the channel of the weakest network heard.
  state.ChannelChooser = [](const std::vector<std::pair<int32_t, int32_t>>& networks) {
    return std::min_element(networks.begin(), networks.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  };
  std::vector<std::string> log;
  devicewifi::TakeChannel(state, c.survey,
                          [&log](const std::string& text) { log.push_back(text); });
  EXPECT_EQ(state.WlanNoScan, c.noScan);
  EXPECT_EQ(state.WlanChannelNo, c.channel);
  if (c.networks) {
    ASSERT_TRUE(state.WlanScanResult.has_value());
    EXPECT_EQ(state.WlanScanResult->size(), *c.networks);
  }
  EXPECT_EQ(!log.empty(), c.logged);
}

// "Recommended": 11 is usable, so it is taken, `WlanNoScan` goes false and no survey rows are
// stored. "NoUsableRecommendation": 13 is not usable, so the chooser picks 6 from the two rows.
// "NoTable": "auto" gives no usable channel and there are no rows, so channel 3 is kept, an empty
// result is stored and a log line is written.
INSTANTIATE_TEST_SUITE_P(
    Surveys, TakeChannel,
    ::testing::Values(ChannelCase{"Recommended", "Recommend Channel: 11\r\nras> ", false, 11,
                                  std::nullopt, false},
                      ChannelCase{"NoUsableRecommendation", kSurvey, true, 6, 2, false},
                      ChannelCase{"NoTable", "Recommend Channel: auto\r\nras> ", true, 3, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace devicewifireadingtest
