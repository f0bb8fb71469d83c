// The reading of the device's own Wi-Fi before the Wi-Fi page, per console dialect: the real
// Kestrum.so console session against the simulated sample models.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include <QComboBox>
#include <QLineEdit>

#include "Ordana/steps/wifi/TStepWLANsetup.h"
#include "tests/Ordana/steps/wifi/WifiConsoleRig.h"

namespace device_wifi_scan_test {

const std::vector<std::string> kOutcomes = {"Next", "DeviceNotResponse", "RaidoOff"};

devsim::DeviceProfile Profile(const std::string& model,
                              const std::vector<std::pair<std::string, std::string>>& variables) {
  devsim::DeviceProfile profile = ModelProfile(model);
  for (const auto& [name, value] : variables) profile.variables.push_back({name, value});
  return profile;
}

struct ScanRig : WifiConsoleRig {
  ScanRig(const std::string& model, devsim::DeviceProfile profile)
      : WifiConsoleRig(model, std::move(profile)) {}
  explicit ScanRig(const std::string& model,
                   const std::vector<std::pair<std::string, std::string>>& variables = {})
      : ScanRig(model, Profile(model, variables)) {}

  // Settings kept from an earlier run.
  void Keep(int mode, const std::string& name, const std::string& key, const std::string& channel) {
    Setup().WlanSecurity = static_cast<uint8_t>(mode);
    Setup().WlanSsid = name;
    Setup().WlanKey = key;
    Setup().WlanChannel = channel;
    store->Save();
    Setup().WlanSecurity = 4;
    Setup().WlanSsid = Setup().WlanKey = Setup().WlanChannel = "";
  }
  // The lines of every session, without the credentials.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (unsigned session = 1; session <= 4; ++session)
      for (const std::string& line : ConsoleLines(console, session))
        if (line != console.Variable("login") && line != console.Variable("password") &&
            line != "blank command")  // a session left within a second of its login
          lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Values() {
    const TSetup& s = Setup();
    return {std::to_string(s.WlanSecurity), s.WlanSsid, s.WlanKey};
  }
};

std::vector<std::pair<int32_t, int32_t>> Surveyed(const TSetup& state) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  if (state.WlanScanResult)
    for (const TWLAN& network : *state.WlanScanResult)
      pairs.emplace_back(network.Channel, network.Signal);
  return pairs;
}

TEST(DeviceWifiScan, AVrxModelIsReadAndTakesTheRecommendedChannel) {
  ScanRig rig("VRX718S EE");
  rig.Setup().WlanChannel = "6";
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Lines(),
            (std::vector<std::string>{"wlan scan", "wcfg ssid display", "wcfg sec 1 show", "exit",
                                      "wlan scan", "exit"}));
  EXPECT_EQ(rig.Values(), (std::vector<std::string>{"0", "VRX718S-Home", "Dev1ce-Key-718"}));
  EXPECT_EQ(rig.Setup().WlanChannelNo, 11);
  EXPECT_EQ(rig.Setup().WlanChannel, "6") << "the channel text is the page's to set";
  EXPECT_FALSE(rig.Setup().WlanNoScan) << "the device's own recommendation";
  EXPECT_FALSE(rig.Setup().WlanScanResult.has_value()) << "no survey needed";
  const std::string log = rig.LogText();
  EXPECT_NE(log.find("Pre-shared key"), std::string::npos) << "the replies are logged";
  EXPECT_EQ(log.find("Dev1ce-Key-718"), std::string::npos) << "but never the key";
  EXPECT_NE(log.find("Connected"), std::string::npos);
  EXPECT_NE(log.find("Disconnected"), std::string::npos);
}

TEST(DeviceWifiScan, WithoutARecommendationTheSurveysLeastLoadedChannelIsTaken) {
  ScanRig rig("VRX718S EE", {{"wlan-recommend", "none"}});
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  const auto surveyed = Surveyed(rig.Setup());
  EXPECT_EQ(surveyed,
            (std::vector<std::pair<int32_t, int32_t>>{{1, 70}, {6, 55}, {11, 40}, {3, 20}}));
  EXPECT_EQ(rig.Setup().WlanChannelNo, TBestChannel::Choose(surveyed));
  EXPECT_TRUE(rig.Setup().WlanNoScan);
  EXPECT_FALSE(rig.Setup().WlanNetworks.has_value()) << "the list shown to the user stays";
}

// A radio that is off finds nothing: the device's settings are not read (the kept ones are used),
// and the radio is switched on for the survey only.
TEST(DeviceWifiScan, ARadioThatIsOffIsSwitchedOnForTheSurveyOnly) {
  ScanRig rig("VRX718S EE", {{"wlan-radio", "off"}});
  rig.Keep(1, "Kept-Net", "kept-key-1", "3");
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Lines(),
            (std::vector<std::string>{"wlan scan", "exit", "wlan scan", "wlan active 1",
                                      "wlan scan", "wlan active 0", "exit"}));
  EXPECT_EQ(rig.Values(), (std::vector<std::string>{"1", "Kept-Net", "kept-key-1"}));
  EXPECT_EQ(rig.Setup().WlanChannel, "3");
  EXPECT_EQ(rig.Setup().WlanChannelNo, 11) << "the survey's recommendation wins over the kept";
  EXPECT_EQ(rig.console.Variable("wlan-radio"), "off");
}

struct KeptCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> device;
  std::vector<std::string> values;  // mode, name, key
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.what; }

class OpenOrOff : public ::testing::TestWithParam<KeptCase> {};

// An open network shows no key: the kept settings are taken, and the device's own name wins over
// the kept one unless it is the factory name.
TEST_P(OpenOrOff, TakesTheKeptSettingsAndTheDevicesOwnName) {
  const KeptCase& c = GetParam();
  ScanRig rig("VRX718S EE", c.device);
  rig.Keep(0, "Kept-Net", "kept-key-1", "4");
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Values(), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenOrOff,
    ::testing::Values(KeptCase{"own name",
                               {{"wlan-security", "none"}, {"wlan-ssid", "Cafe-Free"}},
                               {"0", "Cafe-Free", "kept-key-1"}},
                      KeptCase{"factory name",
                               {{"wlan-security", "none"}, {"wlan-ssid", "Orvek"}},
                               {"0", "Kept-Net", "kept-key-1"}},
                      KeptCase{"no security shown",
                               {{"wlan-security", "unknown"}, {"wlan-ssid", "Mine"}},
                               {"0", "Mine", "kept-key-1"}}));

TEST(DeviceWifiScan, AWepNetworkGivesItsFirstKey) {
  ScanRig rig("VRX718S EE", {{"wlan-security", "wep"}, {"wlan-key", "abcdefghijklm"}});
  EXPECT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Values(), (std::vector<std::string>{"2", "VRX718S-Home", "abcdefghijklm"}));
  EXPECT_EQ(rig.LogText().find("abcdefghijklm"), std::string::npos);
}

// Other models than the SALVANTO line keep the stored values when the device does not answer.
TEST(DeviceWifiScan, AVrxModelThatDoesNotAnswerKeepsTheStoredSettings) {
  ScanRig rig("VRX718S EE");
  rig.Keep(1, "Kept-Net", "kept-key-1", "3");
  rig.console.Stop();
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Values(), (std::vector<std::string>{"1", "Kept-Net", "kept-key-1"}));
  EXPECT_EQ(rig.Setup().WlanChannelNo, 3);
}

// Without a WLAN.xml the defaults are offered, on channel 6.
TEST(DeviceWifiScan, AVrxModelThatDoesNotAnswerOffersTheDefaults) {
  ScanRig rig("VRX718S EE");
  rig.console.Stop();
  EXPECT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Setup().WlanSecurity, 1);
  EXPECT_EQ(rig.Setup().WlanSsid.rfind("Orvek-", 0), 0u);
  EXPECT_FALSE(rig.Setup().WlanKey.empty());
  EXPECT_EQ(rig.Setup().WlanChannelNo, 6);
}

// A line dropped in the middle of the reading: half a reading is none, the kept values stay.
TEST(DeviceWifiScan, ALineDroppedWhileReadingKeepsTheStoredSettings) {
  devsim::DeviceProfile profile = ModelProfile("VRX718S EE");
  profile.dropOnLine = 3;  // "wcfg sec 1 show"
  ScanRig rig("VRX718S EE", std::move(profile));
  rig.Keep(1, "Kept-Net", "kept-key-1", "3");
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Values(), (std::vector<std::string>{"1", "Kept-Net", "kept-key-1"}));
  EXPECT_EQ(rig.Setup().WlanChannelNo, 11) << "the survey after it still ran";
  EXPECT_NE(rig.LogText().find("could not be read"), std::string::npos);
}

struct SalvantoCase {
  const char* what;
  std::string radio;
  bool reachable;
  const char* outcome;
  std::vector<std::string> values;  // mode, name, key; untouched when not "Next"
};

void PrintTo(const SalvantoCase& c, std::ostream* out) { *out << c.what; }

class Salvanto : public ::testing::TestWithParam<SalvantoCase> {};

TEST_P(Salvanto, ReadsItsStatusWithoutASurvey) {
  const SalvantoCase& c = GetParam();
  ScanRig rig("SALVANTO", {{"wlan-radio", c.radio}});
  if (!c.reachable) rig.console.Stop();
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.Values(), c.values);
  if (c.reachable) {
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"wlan status", "exit"})) << "no survey";
  }
  EXPECT_EQ(rig.LogText().find("Salv4nto-Key"), std::string::npos);
  EXPECT_EQ(rig.Setup().WlanChannelNo, 0) << "the channel is not the SALVANTO page's";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Salvanto,
    ::testing::Values(
        SalvantoCase{"radio on", "on", true, "Next", {"0", "Salvanto-Home", "Salv4nto-Key"}},
        SalvantoCase{"radio off", "off", true, "RaidoOff", {"4", "", ""}},
        SalvantoCase{"unreachable", "on", false, "DeviceNotResponse", {"4", "", ""}}));

// Any other model starts from the kept settings and surveys only when it can.
TEST(DeviceWifiScan, OtherModelsStartFromTheKeptSettings) {
  {
    ScanRig rig("R-5302W");  // no survey
    rig.Keep(3, "Kept-Net", "", "9");
    EXPECT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
              std::optional<std::string>("Next"));
    EXPECT_EQ(rig.Values(), (std::vector<std::string>{"3", "Kept-Net", ""}));
    EXPECT_EQ(rig.Setup().WlanChannelNo, 9);
    EXPECT_EQ(rig.console.Journal().Received(), "") << "nothing to ask the device";
  }
  {
    // The sample R-5320W surveys, but its database has no survey command.
    ScanRig rig("R-5320W");
    EXPECT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
              std::optional<std::string>("Next"));
    EXPECT_EQ(rig.Setup().WlanChannelNo, 6) << "the defaults' channel";
    EXPECT_EQ(rig.console.Journal().Received(), "");
    EXPECT_NE(rig.LogText().find("No command WLAN_SCAN/WLAN_SCAN"), std::string::npos);
  }
}

// A survey reply without its table: the list is emptied and the channel stays.
TEST(DeviceWifiScan, ASurveyWithoutItsTableKeepsTheChannel) {
  devsim::DeviceProfile profile = ModelProfile("VRX718S EE");
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "wlan scan") rule.reply = "Wireless Scanning\r\nChannel survey failed";
  ScanRig rig("VRX718S EE", std::move(profile));
  rig.Setup().WlanChannelNo = 4;
  rig.Setup().WlanScanResult = std::vector<TWLAN>(2);  // an earlier survey
  EXPECT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
            std::optional<std::string>("Next"));
  ASSERT_TRUE(rig.Setup().WlanScanResult.has_value());
  EXPECT_TRUE(rig.Setup().WlanScanResult->empty());
  EXPECT_EQ(rig.Setup().WlanChannelNo, 4);
  EXPECT_NE(rig.LogText().find("holds no table"), std::string::npos);
}

// A cancel while the device answers: nothing more is sent, no outcome is named.
TEST(DeviceWifiScan, ACancelEndsTheStepBeforeTheNextLine) {
  devsim::DeviceProfile profile = ModelProfile("VRX718S EE");
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "wcfg ssid display") rule.delayMs = 1000;
  ScanRig rig("VRX718S EE", std::move(profile));
  std::thread canceller([&rig] {
    if (rig.console.Journal().WaitFor("wcfg ssid display\r", std::chrono::seconds(20)))
      rig.Setup().CancelRequested = true;
  });
  const StepRun run = rig.Run("algoritm_adsl_wlan_scan", kOutcomes);
  canceller.join();
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"wlan scan", "wcfg ssid display", "exit"}));
}

}  // namespace device_wifi_scan_test

namespace device_wifi_scan_test {

// The walk of the Wi-Fi branch after the reading: the settings page left as it came up (the user
// changed nothing), the check and the set-up. The device's radio ends as the user left the page.
struct UntouchedCase {
  const char* what;
  const char* radio;       // the device's radio before the walk
  const char* pageShows;   // the list entry the page starts on
  const char* outcome;     // of the set-up
  const char* radioAfter;  // the device's radio after the walk
};

void PrintTo(const UntouchedCase& c, std::ostream* out) { *out << c.what; }

class UntouchedWifiPage : public ::testing::TestWithParam<UntouchedCase> {};

TEST_P(UntouchedWifiPage, LeavesTheRadioAsItWas) {
  const UntouchedCase& c = GetParam();
  ScanRig rig("VRX718S EE", {{"wlan-radio", c.radio}});
  rig.Keep(1, "Kept-Net", "kept-key-1", "3");
  ASSERT_EQ(rig.Run("algoritm_adsl_wlan_scan", kOutcomes).outcome,
            std::optional<std::string>("Next"));
  auto* page = dynamic_cast<TStepWLANsetup*>(rig.Run("wlan_setup", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cbSecurity->currentText().toStdString(), c.pageShows);
  bool proceed = true;
  page->Apply(nullptr, proceed);
  ASSERT_EQ(rig.Run("algoritm_check_params_wlan",
                    {"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WPA", "ErrorWLAN_KEY_WEP"})
                .outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Run("algoritm_wlan_setup", {"Next", "Off", "DeviceNotResponse"}).outcome,
            std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.console.Variable("wlan-radio"), c.radioAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Radios, UntouchedWifiPage,
    ::testing::Values(UntouchedCase{"radio on", "on", "<cbWLAN_SEC5>", "Next", "on"},
                      UntouchedCase{"radio off", "off", "<cbWLAN_SEC4>", "Off", "off"}));

}  // namespace device_wifi_scan_test
