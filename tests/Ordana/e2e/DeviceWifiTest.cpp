// The device's own Wi-Fi network from the main menu's Wi-Fi line, with the whole wizard in the
// lab's PC namespace and the sample VRX718S EE at 192.168.1.1: the device's name, security and
// key are read, its channel chosen (its own recommendation, or the least loaded channel of its
// survey), shown on the Wi-Fi page, checked and written back with the key the user typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/engine/TXML.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/BuildPaths.h"

using netlab::NetLab;

namespace {

// What the sample device has: its network and key, and the survey it shows (channel, signal).
constexpr const char* kDeviceName = "VRX718S-Home";
constexpr const char* kDeviceKey = "Dev1ce-Key-718";
const std::vector<std::pair<int32_t, int32_t>> kSurvey = {{1, 70}, {6, 55}, {11, 40}, {3, 20}};

constexpr const char* kTypedKey = "Typed$Key-2026";
constexpr int kChainMs = 180000;

using DeviceWifi = E2eWalkTest;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Mode(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

std::string Coded(const char* text) { return EncodeText(QString::fromUtf8(text)).toStdString(); }

// From the first page through the search to the main menu's Wi-Fi line and the Wi-Fi page, whose
// name and channel the device gave; the typed key, the file box ticked, NEXT; ends on the result
// page. The desktop is a folder of the test.
void SetUpTheWifi(E2eWizard& wizard, const std::string& desktop, int channel) {
  ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
  ASSERT_TRUE(wizard.Start());
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Preparation"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Notes"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the search finds and identifies the device";
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
  wizard.Shot("main-menu");
  ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
  ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings", kChainMs))
      << "read, and on to the Wi-Fi page";
  auto* name = qobject_cast<QLineEdit*>(wizard.Field("edNAME_WLAN"));
  auto* security = qobject_cast<QComboBox*>(wizard.Field("cbWLAN_SEC"));
  auto* channels = qobject_cast<QComboBox*>(wizard.Field("cbWLAN_CHANNEL"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(security, nullptr);
  ASSERT_NE(channels, nullptr);
  EXPECT_EQ(name->text().toStdString(), kDeviceName) << "the device's own network name";
  EXPECT_EQ(security->currentIndex(), 0) << "WPA2, as the device has it";
  EXPECT_EQ(channels->currentText().toInt(), channel);
  EXPECT_FALSE(channels->isHidden());
  wizard.Fill("edWLAN_KEY", kTypedKey);
  wizard.Tick("cbWLAN_PATH", true);
  wizard.Shot("wifi-settings");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WlanDone", kChainMs)) << "checked, written, the result page";
  const std::string channelLine = "канал: " + std::to_string(channel);
  E2eExpectPageSays(wizard, {"Мастер записал в устройство", kDeviceName, channelLine.c_str()});
  // The file's line names the file written, or says none was where the folder is missing.
  E2eExpectPageSays(wizard, {std::filesystem::exists(desktop)
                                 ? "Orvek VRX718S EE - Настройка сети Wi-Fi.txt"
                                 : "файл с параметрами сети на компьютере: не сохранялся"});
  wizard.Shot("wifi-done");
}

// The result page of a walk whose desktop folder exists says where the file went.
void ExpectThePageNamesTheFile(E2eWizard& wizard) {
  E2eExpectPageSays(
      wizard, {"Параметры сети Wi-Fi сохранены", "Orvek VRX718S EE - Настройка сети Wi-Fi.txt"});
}

// What the run left: WLAN.xml and the desktop file private and holding the values, and neither
// key in the log although the device's replies are there.
void ExpectTheSettingsKept(E2eWizard& wizard, const std::string& desktop, int channel) {
  EXPECT_EQ(wizard.FileMode("WLAN.xml"), 0600);
  const std::string kept = wizard.ReadFile("WLAN.xml");
  for (const std::string& value :
       {Coded(kDeviceName), Coded(kTypedKey), Coded(std::to_string(channel).c_str()), Coded("0")})
    EXPECT_NE(kept.find(value), std::string::npos) << value << " in WLAN.xml";
  const std::filesystem::path file =
      std::filesystem::path(desktop) / "Orvek VRX718S EE - Настройка сети Wi-Fi.txt";
  EXPECT_EQ(Mode(file), 0600) << file;
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find(kDeviceName), std::string::npos) << text;
  EXPECT_NE(text.find(kTypedKey), std::string::npos) << "the file is the user's reminder";
  const std::string log = wizard.ReadFile("LOG.TXT");
  EXPECT_NE(log.find("Pre-shared key"), std::string::npos) << "the device's replies are logged";
  EXPECT_EQ(log.find(kDeviceKey), std::string::npos) << "the device's key in LOG.TXT";
  EXPECT_EQ(log.find(kTypedKey), std::string::npos) << "the typed key in LOG.TXT";
}

std::vector<std::string> ExpectedLines(int channel) {
  return {"wlan scan",
          "wcfg ssid display",
          "wcfg sec 1 show",
          "wlan scan",
          std::string("wlan essid ") + kDeviceName,
          std::string("wlan security wpa2 ") + kTypedKey,
          "wlan channel " + std::to_string(channel),
          "wlan active 1",
          "wlan save"};
}

void Walk(NetLab& lab, const std::string& profile, int channel) {
  E2eDevice device(lab, profile);
  const std::string before = E2ePcState(lab);
  QTemporaryDir desktop;
  ASSERT_TRUE(desktop.isValid());
  E2eRun(lab, [&](E2eWizard& wizard) {
    SetUpTheWifi(wizard, desktop.path().toStdString(), channel);
    ExpectThePageNamesTheFile(wizard);
    ExpectTheSettingsKept(wizard, desktop.path().toStdString(), channel);
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, ExpectedLines(channel)), "") << E2eListing(lines);
  EXPECT_EQ(E2ePcState(lab), before) << "the PC is as it was after EXIT";
}

TEST_F(DeviceWifi, TheOwnNetworkIsReadAndWrittenOnTheRecommendedChannel) {
  NetLab lab;
  Walk(lab, E2eDevice::ModelProfile("VRX718S EE"), 11);
}

TEST_F(DeviceWifi, WithoutARecommendationTheLeastLoadedChannelIsUsed) {
  const int channel = TBestChannel::Choose(kSurvey);
  ASSERT_NE(channel, 6) << "the sample survey must tell its choice from the default";
  ASSERT_NE(channel, 13);
  NetLab lab;
  Walk(lab,
       std::string(build_paths::kDevsimModelProfileDir) + "/VRX718S_EE-no-recommendation.profile",
       channel);
}

// The Wi-Fi page has its way back to the menu; its "Выключить Wi-Fi" asks first, on a page of its
// own whose BACK returns to the Wi-Fi page and whose NEXT waits for the box. A key the device's
// lines do not take as typed (7 characters) is held back on the page; 64 hexadecimal digits go
// out whole.
TEST_F(DeviceWifi, ThePageLeadsBackAndAsksBeforeTheWifiGoesOff) {
  E2eWalk walk("VRX718S EE");
  const std::string hexKey(64, 'a');
  walk.Run([&](E2eWizard& wizard) {
    ASSERT_TRUE(wizard.Start());
    for (const char* page : {"Preparation", "Notes", "DeviceFound"}) {
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(E2eOnPage(wizard, page)) << page;
    }
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings", kChainMs));
    wizard.Fill("edWLAN_KEY", "1234567");
    wizard.Tick("cbWLAN_PATH", false);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings")) << "a 7-character key is held back";
    wizard.Fill("edWLAN_KEY", QString::fromStdString(hexKey));
    ASSERT_TRUE(wizard.Press("WLAN_OFF"));
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiOff"));
    wizard.Shot("wifi-off-question");
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    EXPECT_FALSE(wizard.Button("NEXT")->isEnabled()) << "nothing switched off unasked";
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings")) << "back to the Wi-Fi page";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanDone", kChainMs));
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceWifiSettings", kChainMs));
    ASSERT_TRUE(wizard.Menu()) << "the page leads back to the menu";
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "wlan active 0"), 0) << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wlan security wpa2 1234567"), 0) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {"wlan security wpa2 " + hexKey, "wlan save"}), "")
      << E2eListing(lines);
}

// A PC without the desktop folder: the device gets its settings, no folder is made, and the
// result page says the file the user asked for was not written and why.
TEST_F(DeviceWifi, WithoutADesktopFolderThePageSaysTheFileWasNotWritten) {
  E2eWalk walk("VRX718S EE");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string desktop = home.path().toStdString() + "/Desktop";
  walk.Run([&](E2eWizard& wizard) {
    SetUpTheWifi(wizard, desktop, 11);
    if (::testing::Test::HasFatalFailure()) return;
    E2eExpectPageSays(wizard, {"Файл с параметрами сети Wi-Fi не записан", desktop.c_str()});
    EXPECT_FALSE(std::filesystem::exists(desktop));
    wizard.Exit();
  });
  EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(), ExpectedLines(11)), "")
      << E2eListing(walk.device.Lines());
}

}  // namespace
