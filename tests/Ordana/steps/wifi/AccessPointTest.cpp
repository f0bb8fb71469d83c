// A further access point or a wireless bridge (WAD) in the user's network: the page that picks
// its LAN address, and the set-up action against the sample VRX724W EE on loopback: the lines of
// a bridge and of an access point in their order, the channel the survey gives, a security
// without a line, a device that drops the line or is gone, a network name the console cannot
// take, and when the Wi-Fi settings text file is written.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Ordana/engine/TemplateValues.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_AP_NUM.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/NodeGridRow.h"

namespace {

const std::vector<std::string> kOutcomes = {"OK", "ConnectError"};
constexpr const char* kModel = "VRX724W EE";
constexpr const char* kKey = "Ab$cd1234<KEY>";

// ---- the address page

struct AddressCase {
  uint8_t mode;
  int row;  // 0 for the first
  const char* address;
  const char* note;
};

TEST(ApAddressPage, ListsTenAddressesOfTheModeAndKeepsTheChosenOne) {
  for (const AddressCase& c : {AddressCase{3, 0, "192.168.1.70", "<WLAN_WAD_NUM>"},
                               AddressCase{3, 9, "192.168.1.79", "<WLAN_WAD_NUM>"},
                               AddressCase{0, 9, "192.168.1.89", "<WLAN_WIFI_NUM>"},
                               AddressCase{4, 0, "192.168.1.80", "<WLAN_WIFI_NUM>"}}) {
    SampleStoresRig rig(kModel);
    rig.Setup().WlanMode = c.mode;
    rig.Setup().NewDeviceIp = "192.168.1.1";
    auto* page = dynamic_cast<TS_WAN_WLAN_AP_NUM*>(rig.Run("step_wan_wlan_ap_num", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    QTableWidget* grid = page->sgAP_LIST;
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "<sgAP_LIST_COL1>");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "<sgAP_LIST_COL2>");
    EXPECT_EQ(grid->item(c.row, 0)->text().toStdString(), std::to_string(c.row + 1));
    EXPECT_EQ(grid->item(c.row, 1)->text().toStdString(), c.address);
    const NotePanels& notes = rig.Pages().Notes();
    ASSERT_TRUE(notes.NotePanel && !notes.NotePanel->isHidden());
    EXPECT_EQ(notes.NoteLabel->text().toStdString(), c.note) << int(c.mode);
    grid->selectRow(c.row);
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(rig.Setup().NewDeviceIp, c.address) << int(c.mode) << " row " << c.row;
    EXPECT_EQ(page->sgAP_LIST, nullptr) << "the grid goes with the page";
  }
}

// ---- the set-up action

struct SetupRig : ConsoleStepsRig {
  explicit SetupRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : ConsoleStepsRig(kModel, std::move(profile)) {
    TWLAN network;
    network.Ssid = "ExampleNet";
    network.Band = 2;
    network.Channel = 11;
    network.Security = 5;
    network.Key = kKey;
    Setup().CurrentWlan = network;
    Setup().WlanMode = 3;
    Setup().NewDeviceIp = "192.168.1.70";
    Setup().SaveWlanFile = false;
    Setup().DesktopDir = ProgramDir().toStdString();
  }
  StepRun Run() { return ConsoleStepsRig::Run("algoritm_wan_wlan_ap_setup", kOutcomes); }
  // The lines of the step's session after the login, once the last one expected came in.
  std::vector<std::string> Lines(const std::string& last) {
    console.Journal().WaitFor(last + "\r", std::chrono::seconds(5));
    std::vector<std::string> lines = ConsoleLines(console, 1);
    lines.erase(lines.begin(), std::min(lines.end(), lines.begin() + 2));  // login and password
    return lines;
  }
  std::filesystem::path SettingsFile() {
    return std::filesystem::path(Setup().DesktopDir) / Setup().WlanSettingsFileName();
  }
};

TEST(ApSetup, ABridgeGoesBandFirstTakesItsAddressAndRebootsThere) {
  SetupRig rig;
  const StepRun run = rig.Run();
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.Lines("sys reload"),
            (std::vector<std::string>{"wlan band bg", "wlan mode bridge", "wlan essid ExampleNet",
                                      std::string("wlan security wpa2 ") + kKey,
                                      "ip lan address 192.168.1.70", "sys opmode 3",
                                      "wan clone 000000000000", "sys reload"}));
  EXPECT_EQ(rig.device.WirelessMode, 2);
  // The reload restarted the device with the address in its place (on loopback it stays).
  for (int i = 0; i < 100 && rig.console.BootCount() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rig.console.BootCount(), 1u);
  EXPECT_EQ(rig.console.Variable("opmode"), "3");
  // The summary the result page shows; no file was asked for.
  EXPECT_EQ(rig.Setup().WlanSec0, "ExampleNet");
  EXPECT_EQ(rig.Setup().WlanSec1, "<htmWLAN_SEC_WPA2>");
  EXPECT_EQ(rig.Setup().WlanSec3, kKey);
  EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile()));
  EXPECT_EQ(rig.LogText().find("Ab$cd1234"), std::string::npos) << "the key stays out of the log";
  // A stop from here names what the router became and where it answers, not just settings.
  EXPECT_EQ(rig.LastWords(true),
            "Остановлено. Роутер настроен как беспроводной мост и перезапускается: он будет "
            "доступен по адресу 192.168.1.70.");
}

// The device answers at the address it was given once the set-up is through: the record follows
// it (the next console step logs in there, not at the old address where the network's own router
// may sit), and so does its row of the node grid. A set-up cut short, or an address that is no
// dotted IPv4 address and so never reaches the console, leaves the record where it was.
TEST(ApSetup, TheRecordFollowsTheDeviceToItsNewAddressOnlyWhenTheSetUpWentThrough) {
  struct RecordCase {
    const char* name;
    uint8_t mode;
    const char* address;
    int dropOnLine;  // 0: the device takes every line
    const char* outcome;
    const char* recorded;
    std::vector<std::string> shown;
    unsigned sessions;
  };
  const RecordCase cases[] = {
      {"bridge", 3, "192.168.1.70", 0, "OK", "192.168.1.70", {"1 192.168.1.70"}, 1},
      {"access point", 0, "192.168.1.85", 0, "OK", "192.168.1.85", {"1 192.168.1.85"}, 1},
      {"dropped at the address line", 3, "192.168.1.70", 5, "ConnectError", "127.0.0.1", {}, 1},
      {"no dotted address", 3, "192.168.1.70; sys romreset", 0, "ConnectError", "127.0.0.1", {}, 0},
  };
  for (const RecordCase& c : cases) {
    devsim::DeviceProfile profile = ModelProfile(kModel);
    profile.dropOnLine = c.dropOnLine;
    SetupRig rig(std::move(profile));
    NodeGridRow grid(rig, rig.device, *rig.devices);
    rig.Setup().WlanMode = c.mode;
    rig.Setup().NewDeviceIp = c.address;
    EXPECT_EQ(rig.Run().outcome, std::optional<std::string>(c.outcome)) << c.name;
    EXPECT_EQ(rig.device.IP, c.recorded) << c.name;
    EXPECT_EQ(grid.shown, c.shown) << c.name;
    EXPECT_EQ(rig.console.SessionCount(), c.sessions) << c.name;
  }
}

// The set-up's clone line takes the device back to its own WAN MAC, whatever an earlier walk had
// it clone: the result page names that MAC, not the earlier one.
TEST(ApSetup, TheResultPageNamesTheDevicesOwnMacTheCloneLineWentBackTo) {
  SetupRig rig;
  rig.Setup().WanMac = "02524C00007E";
  rig.Setup().CheckMac = "02:52:4C:00:00:7E";
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.Setup().WanMac, "000000000000");
  EXPECT_EQ(rig.Setup().CheckMac, "00:00:00:00:00:00");
  TemplateSources sources;
  sources.getText = [](const std::string& key) { return QString::fromStdString("<" + key + ">"); };
  EXPECT_EQ(FillTemplate(rig.Setup(), "WAN_MAC", sources).toStdString(), "<WAN_MAC_0>");
}

struct ModeCase {
  uint8_t mode;
  const char* operation;
};

// An access point runs on the channel the survey computes now, not the one of the key page, and
// on channel 6 when none can be computed.
TEST(ApSetup, AnAccessPointTakesTheSurveysChannelAndItsOperatingModeFirst) {
  for (const ModeCase& c : {ModeCase{0, "2"}, ModeCase{1, "2"}, ModeCase{2, "1"}, ModeCase{4, "2"}})
    for (const int chosen : {3, 0}) {
      SetupRig rig;
      rig.Setup().WlanMode = c.mode;
      rig.Setup().NewDeviceIp = "192.168.1.80";
      rig.Setup().CurrentWlan->Band = 1;
      rig.Setup().WlanChannelNo = 11;
      rig.Setup().WlanScanResult.emplace(1, *rig.Setup().CurrentWlan);
      rig.Setup().ChannelChooser = [chosen](const auto&) { return chosen; };
      ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK")) << int(c.mode);
      EXPECT_EQ(rig.Lines("sys reload"),
                (std::vector<std::string>{
                    std::string("sys opmode ") + c.operation, "wlan band g",
                    "wlan mode ap channel " + std::to_string(chosen ? chosen : 6),
                    "wlan essid ExampleNet", std::string("wlan security wpa2 ") + kKey,
                    "ip lan address 192.168.1.80", "wan clone 000000000000", "sys reload"}))
          << "mode " << int(c.mode) << ", chooser " << chosen;
      EXPECT_EQ(rig.device.WirelessMode, 1);
    }
}

// A security the device has no line for sends none, and its summary is all "-".
TEST(ApSetup, AnotherKindOfSecuritySendsNoSecurityLine) {
  SetupRig rig;
  rig.Setup().CurrentWlan->Security = 6;
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.Lines("sys reload"),
            (std::vector<std::string>{"wlan band bg", "wlan mode bridge", "wlan essid ExampleNet",
                                      "ip lan address 192.168.1.70", "sys opmode 3",
                                      "wan clone 000000000000", "sys reload"}));
  EXPECT_EQ(rig.Setup().WlanSec0, "-");
  EXPECT_EQ(rig.Setup().WlanSec3, "-");
}

// An access point on a WEP network: the key goes out whole on the line of its size (26 digits on
// the 128-bit line, 10 on the 64-bit one); a key of a length no WEP line takes sends nothing.
TEST(ApSetup, AWepKeyGoesOutWholeOnTheLineOfItsSize) {
  struct Case {
    std::string key, line;  // line: "" for a key refused
  };
  for (const Case& c :
       {Case{"0123456789abcdef0123456789", "wlan security wep128 0123456789abcdef0123456789"},
        Case{"0123456789", "wlan security wep64 0123456789"},
        Case{"abcdefghijklm", "wlan security wep128 abcdefghijklm"},
        Case{"0123456789abcdef012345678", ""}, Case{"abcdefgh", ""}}) {
    SCOPED_TRACE(c.key);
    SetupRig rig;
    rig.Setup().WlanMode = 4;
    rig.Setup().NewDeviceIp = "192.168.1.80";
    rig.Setup().CurrentWlan->Security = 1;
    rig.Setup().CurrentWlan->Key = c.key;
    if (c.line.empty()) {
      ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
      EXPECT_EQ(rig.console.SessionCount(), 0u);
      continue;
    }
    ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
    const std::vector<std::string> lines = rig.Lines("sys reload");
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
        << testing::PrintToString(lines);
  }
}

// A device that hangs up in the middle of the lines: nothing more goes out, no reload.
TEST(ApSetup, ADeviceThatDropsTheLineEndsInConnectErrorWithNothingMoreSent) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.dropOnLine = 3;  // the network name
  SetupRig rig(std::move(profile));
  rig.Setup().SaveWlanFile = true;
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
  EXPECT_EQ(
      rig.Lines("wlan essid ExampleNet"),
      (std::vector<std::string>{"wlan band bg", "wlan mode bridge", "wlan essid ExampleNet"}));
  EXPECT_EQ(rig.console.SessionCount(), 1u);
  EXPECT_FALSE(rig.telnet3->IsConnected());
  EXPECT_EQ(rig.console.BootCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile()));
}

TEST(ApSetup, NoSessionAfterThreeConnectsIsAConnectError) {
  SetupRig rig;
  rig.console.Stop();
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
  EXPECT_NE(rig.LogText().find("after 3 connects"), std::string::npos);
}

// A name from the air with a line end in it would type a console line of its own: nothing is
// sent at all.
TEST(ApSetup, ANetworkNameWithALineEndIsRefusedBeforeTheDeviceIsTouched) {
  SetupRig rig;
  rig.Setup().CurrentWlan->Ssid = "Net\r\nsys password evil";
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
  EXPECT_EQ(rig.console.SessionCount(), 0u);
}

// Without a chosen network there is nothing to set up: the device is not touched, as for the
// uplink and the gateway set-ups.
TEST(ApSetup, WithoutAChosenNetworkNothingIsSetUp) {
  SetupRig rig;
  rig.Setup().CurrentWlan.reset();
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
  EXPECT_EQ(rig.console.SessionCount(), 0u);
  EXPECT_FALSE(rig.Setup().CurrentWlan) << "no empty network stands in for the missing one";
  EXPECT_NE(rig.LogText().find("No Wi-Fi network was chosen"), std::string::npos);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file holds the key, so it is written only when the user asked for it and a folder is
// there; a folder that is gone is logged, kept for the result page, and the set-up still counts.
TEST(ApSetup, TheSettingsFileIsWrittenOnlyWhenTickedAndAFolderIsSet) {
  struct FileCase {
    bool ticked;
    const char* folder;  // "" none, "=" the rig's folder, else a folder that does not exist
    bool written;
    TSetup::WlanFileFailure failure;
  };
  using Failure = TSetup::WlanFileFailure;
  for (const FileCase& c :
       {FileCase{true, "=", true, Failure::None}, FileCase{false, "=", false, Failure::None},
        FileCase{true, "", false, Failure::NoFolder},
        FileCase{true, "/nonexistent/desk", false, Failure::NoFolder}}) {
    SetupRig rig;
    rig.Setup().SaveWlanFile = c.ticked;
    const std::string folder = c.folder;
    rig.Setup().DesktopDir = folder == "=" ? rig.ProgramDir().toStdString() : folder;
    ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK")) << c.folder;
    const std::filesystem::path file =
        std::filesystem::path(rig.ProgramDir().toStdString()) / rig.Setup().WlanSettingsFileName();
    ASSERT_EQ(std::filesystem::exists(file), c.written) << c.ticked << " " << c.folder;
    EXPECT_EQ(rig.Setup().WlanFileFailed, c.failure) << c.ticked << " " << c.folder;
    if (c.written) {
      EXPECT_EQ(ReadAll(file), std::string("<WLAN_FILE_1>\t<htmWLAN_SEC_WPA2>\r\n"
                                           "<WLAN_FILE_2>\t\t<htmWLAN_SEC_AES>\r\n"
                                           "<WLAN_FILE_0>\tExampleNet\r\n"
                                           "<WLAN_FILE_3>\t\t") +
                                   kKey + "\r\n<WLAN_FILE_4>\t\t-\r\n");
    }
    if (folder.size() > 1) {
      EXPECT_NE(rig.LogText().find("Wi-Fi settings text file not written"), std::string::npos);
    }
  }
}

}  // namespace
