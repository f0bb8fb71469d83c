// The Wi-Fi gateway set-up (TSA_WAN_WLAN_GATE_SETUP) against a simulated router on loopback with
// a model database of the test's own: the gateway's lines, or its switching off for a network of
// unknown security; the result page's summary; the settings file only when asked for and a folder
// is set; and a router that is gone or drops the line.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include "tests/Ordana/steps/wifi/UplinkModel.h"

namespace {

using uplinktest::UplinkRig;

const std::vector<std::string> kOutcomes = {"Next", "OFF", "ConnectError"};
const char* const kKey = "Gate$key-77";

void Network(TSetup& s, uint8_t security) {
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Channel = 11;
  network.Security = security;
  network.Key = kKey;
  s.CurrentWlan = network;
}

struct GateRig : UplinkRig {
  explicit GateRig(const std::string& profile = uplinktest::Profile()) : UplinkRig(profile) {
    State().DesktopDir = desktop.path().toStdString();
    State().SaveWlanFile = true;
  }
  StepRun Run() {
    StepRun run = rig.Run("algoritm_wan_wlan_gate_setup", kOutcomes);
    console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    return run;
  }
  std::filesystem::path File() {
    return std::filesystem::path(desktop.path().toStdString()) / State().WlanSettingsFileName();
  }

  QTemporaryDir desktop;
};

std::vector<std::string> Summary(const TSetup& s) {
  return {s.WlanSec0, s.WlanSec1, s.WlanSec2, s.WlanSec3, s.WlanSec4};
}

TEST(GateSetUp, WritesTheGatewayReloadsTheBridgeAndTheSettingsFile) {
  GateRig rig;
  Network(rig.State(), 3);
  const StepRun run = rig.Run();
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Lines(),
            (std::vector<std::string>{"", "sys opmode 0", "wlan essid ExampleNet",
                                      "wlan security wpa2 Gate$key-77", "wlan gate channel 11",
                                      "wlan gate on", "sys reload bridge", "exit"}));
  EXPECT_EQ(Summary(rig.State()), (std::vector<std::string>{"ExampleNet", "<htmWLAN_SEC_WPA2>",
                                                            "<htmWLAN_SEC_AES>", kKey, "-"}));
  QFile file(QString::fromStdString(rig.File().string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(),
            "<WLAN_FILE_1>\t<htmWLAN_SEC_WPA2>\r\n<WLAN_FILE_2>\t\t<htmWLAN_SEC_AES>\r\n"
            "<WLAN_FILE_0>\tExampleNet\r\n<WLAN_FILE_3>\t\tGate$key-77\r\n<WLAN_FILE_4>\t\t-\r\n");
  // The file holds the key: its owner's only.
  EXPECT_EQ(std::filesystem::status(rig.File()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(rig.LogText().find(kKey), std::string::npos);
}

// A network of unknown security switches the gateway off: no gateway lines, no file, and a
// summary of dashes.
TEST(GateSetUp, AnUnknownSecuritySwitchesTheGatewayOff) {
  GateRig rig;
  Network(rig.State(), 6);
  const StepRun run = rig.Run();
  ASSERT_EQ(run.outcome, std::optional<std::string>("OFF"));
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"wlan gate off", "sys reload bridge", "exit"}));
  EXPECT_EQ(Summary(rig.State()), (std::vector<std::string>(5, "-")));
  EXPECT_FALSE(std::filesystem::exists(rig.File()));
}

struct FileCase {
  const char* name;
  bool save;
  bool folder;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class NoSettingsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(NoSettingsFile, UnlessAskedForAndAFolderIsSet) {
  GateRig rig;
  Network(rig.State(), 3);
  rig.State().SaveWlanFile = GetParam().save;
  if (!GetParam().folder) rig.State().DesktopDir.clear();
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(std::filesystem::is_empty(rig.desktop.path().toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoSettingsFile,
                         ::testing::Values(FileCase{"NotTicked", false, true},
                                           FileCase{"NoFolder", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The router has its settings all the same: the failure is logged.
TEST(GateSetUp, ASettingsFileThatCannotBeWrittenIsLogged) {
  GateRig rig;
  Network(rig.State(), 3);
  rig.State().DesktopDir = rig.desktop.path().toStdString() + "/gone";
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("Next"));
  EXPECT_NE(rig.LogText().find("Wi-Fi settings text file not written"), std::string::npos);
}

TEST(GateSetUp, ARouterThatIsGoneIsAConnectError) {
  GateRig rig;
  Network(rig.State(), 3);
  rig.console->Stop();
  EXPECT_EQ(rig.rig.Run("algoritm_wan_wlan_gate_setup", kOutcomes).outcome,
            std::optional<std::string>("ConnectError"));
  EXPECT_FALSE(std::filesystem::exists(rig.File()));
}

// A line the router hangs up on ends the set-up: nothing after it, no reload, no file.
TEST(GateSetUp, ADroppedLineIsAConnectError) {
  GateRig rig(uplinktest::Profile({uplinktest::kRouteTable},
                                  "[command wlan gate channel *]\naction = drop\n"));
  Network(rig.State(), 3);
  EXPECT_EQ(rig.rig.Run("algoritm_wan_wlan_gate_setup", kOutcomes).outcome,
            std::optional<std::string>("ConnectError"));
  rig.console->Journal().WaitFor("wlan gate channel 11\r", std::chrono::seconds(5));
  EXPECT_EQ(rig.Lines().back(), "wlan gate channel 11");
  EXPECT_FALSE(std::filesystem::exists(rig.File()));
}

}  // namespace
