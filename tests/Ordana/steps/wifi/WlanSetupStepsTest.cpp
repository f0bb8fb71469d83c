// The Wi-Fi settings checks and the action that writes the settings to the device: the real
// Kestrum.so console session against simulated devices of the sample models.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "tests/Ordana/steps/wifi/WifiConsoleRig.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"

namespace wlan_setup_steps_test {

// The outcome names the check may lead to; the step names one of them.
const std::vector<std::string> kCheckOutcomes = {"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WPA",
                                                 "ErrorWLAN_KEY_WEP"};
// "Off" is the outcome for Wi-Fi switched off (mode 4); "DeviceNotResponse" covers a console that
// fails.
const std::vector<std::string> kSetupOutcomes = {"Next", "Off", "DeviceNotResponse"};

// A device of a sample model with the wizard's console session and Wi-Fi store pointed at it.
struct WlanRig : WifiConsoleRig {
  // Delegates with the model's own simulated-device profile; the second constructor lets a test
  // change the profile first.
  explicit WlanRig(const std::string& model) : WlanRig(model, ModelProfile(model)) {}
  WlanRig(const std::string& model, devsim::DeviceProfile profile)
      : WifiConsoleRig(model, std::move(profile)) {
    // The settings file goes to the program folder, so tests can find it and check it through
    // SettingsFile().
    Setup().DesktopDir = ProgramDir().toStdString();
  }
  // Channel "6" is fixed here, which is why every expected "on" line set holds "wlan channel 6".
  void Choose(int mode, const std::string& name, const std::string& key) {
    Setup().WlanSecurity = static_cast<uint8_t>(mode);
    Setup().WlanSsid = name;
    Setup().WlanKey = key;
    Setup().WlanChannel = "6";
  }
  // The Wi-Fi lines the device received over every session.
  std::vector<std::string> WlanLines() const {
    std::vector<std::string> lines;
    // rfind(..., 0) == 0 is a prefix test, so only lines beginning with "wlan " are kept, from
    // sessions 1 to 4 in order.
    for (unsigned session = 1; session <= 4; ++session)
      for (const std::string& line : ConsoleLines(console, session))
        if (line.rfind("wlan ", 0) == 0) lines.push_back(line);
    return lines;
  }
  std::filesystem::path SettingsFile() {
    return std::filesystem::path(Setup().DesktopDir) / Setup().WlanSettingsFileName();
  }
};

std::string ReadAll(const std::filesystem::path& file) {
  // Binary mode keeps CR LF as written, so the file can be searched for whole lines ending in
  // "\r\n".
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CheckCase {
  const char* what;
  int mode;
  std::string name, key;
  const char* outcome;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.what; }

class CheckParams : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckParams, NamesTheFirstFault) {
  const CheckCase& c = GetParam();
  SampleStoresRig rig("R-5320W");
  rig.Setup().WlanSecurity = static_cast<uint8_t>(c.mode);
  rig.Setup().WlanSsid = c.name;
  rig.Setup().WlanKey = c.key;
  // An empty error means the step ran to an outcome; the outcome then names the first value that
  // failed.
  const StepRun run = rig.Run("algoritm_check_params_wlan", kCheckOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
}

// 32 is the longest name accepted and 63 the longest WPA key; one character more is refused.
const std::string k32(32, 'n'), k63(63, 'k');

// Modes are 0 WPA2, 1 WPA, 2 WEP, 3 open, 4 off. A name needs 1 to 32 Latin characters with no
// blank or control byte. A WPA key needs 8 to 63 such characters. A WEP key of 10 is refused and
// 13 accepted. Open needs no key. Mode 4 skips every check.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckParams,
    ::testing::Values(
        CheckCase{"a WPA2 network", 0, "Home-Net", "Key$1234<x>", "Next"},
        CheckCase{"32-character name", 1, k32, "12345678", "Next"},
        CheckCase{"33-character name", 1, k32 + "n", "12345678", "ErrorWLAN_NAME"},
        CheckCase{"empty name", 3, "", "", "ErrorWLAN_NAME"},
        CheckCase{"name with a blank", 0, "Home Net", "12345678", "ErrorWLAN_NAME"},
        CheckCase{"name with a non-Latin letter", 0, "Дом", "12345678", "ErrorWLAN_NAME"},
        CheckCase{"name with Ctrl+V", 3, "Home\x16", "", "ErrorWLAN_NAME"},
        CheckCase{"name with a line end", 3, "Home\r\nsys reboot", "", "ErrorWLAN_NAME"},
        CheckCase{"7-character WPA key", 1, "Home", "1234567", "ErrorWLAN_KEY_WPA"},
        CheckCase{"63-character WPA2 key", 0, "Home", k63, "Next"},
        CheckCase{"64-character WPA2 key", 0, "Home", k63 + "k", "ErrorWLAN_KEY_WPA"},
        CheckCase{"WPA key with Ctrl+C", 0, "Home", "12345678\x03", "ErrorWLAN_KEY_WPA"},
        CheckCase{"WPA key with a blank", 1, "Home", "1234 5678", "ErrorWLAN_KEY_WPA"},
        CheckCase{"10-character WEP key", 2, "Home", "1234567890", "ErrorWLAN_KEY_WEP"},
        CheckCase{"13-character WEP key", 2, "Home", "1234567890abc", "Next"},
        CheckCase{"WEP key with Ctrl+Z", 2, "Home", "1234567890ab\x1a", "ErrorWLAN_KEY_WEP"},
        CheckCase{"open network, no key", 3, "Home", "", "Next"},
        CheckCase{"Wi-Fi off skips every check", 4, "", "bad key", "Next"}));

// Expected outcome, WLAN console lines and the five summary fields for one mode.
struct ModeCase {
  int mode;
  const char* outcome;
  std::vector<std::string> lines;
  std::vector<std::string> summary;  // WLAN_SEC_0 .. 4; empty: left as it was
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << "mode " << c.mode; }

class SetupByMode : public ::testing::TestWithParam<ModeCase> {};

// Keys holding "$" and a bracketed key name show that values are sent and stored as they are, not
// expanded.
const std::string kKey = "pa$$word<WLAN_NAME>";
const std::string kWepKey = "wep$key<1234>";

TEST_P(SetupByMode, SendsTheModesLinesAndFillsTheSummary) {
  const ModeCase& c = GetParam();
  WlanRig rig("R-5320W");
  // Only mode 2 gets the 13-character WEP key; the other modes get the WPA-style key.
  rig.Choose(c.mode, "Home-Net", c.mode == 2 ? kWepKey : kKey);
  rig.Setup().SaveWlanFile = true;
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.WlanLines(), c.lines);
  EXPECT_EQ(run.waits, std::vector<int>{}) << "the model scans: no wait for the radio";
  const TSetup& s = rig.Setup();
  // An empty expected summary is the Wi-Fi-off case, where neither the summary nor the file is
  // written.
  if (c.summary.empty()) {
    EXPECT_EQ(s.WlanSec0, "");
    EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile())) << "Wi-Fi off writes no file";
  } else {
    EXPECT_EQ(
        (std::vector<std::string>{s.WlanSec0, s.WlanSec1, s.WlanSec2, s.WlanSec3, s.WlanSec4}),
        c.summary);
    // The file must be readable and writable by its owner only (0600), since it holds the key.
    struct stat info {};
    ASSERT_EQ(::stat(rig.SettingsFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string file = ReadAll(rig.SettingsFile());
    EXPECT_NE(file.find("<WLAN_FILE_3>\t\t" + s.WlanSec3 + "\r\n"), std::string::npos) << file;
    // "(WEP)." appears only for modes 0 and 1, the WPA modes.
    EXPECT_EQ(file.find("(WEP).") != std::string::npos, c.mode < 2)
        << "the WEP hint only for WPA modes";
  }
  EXPECT_EQ(s.WlanStatusOpen, c.mode == 3);
  // The choice is kept for the next run.
  rig.Setup().WlanSecurity = 9;
  rig.Setup().WlanKey.clear();
  EXPECT_TRUE(rig.store->Load());
  EXPECT_EQ(rig.Setup().WlanSecurity, c.mode);
  EXPECT_EQ(rig.Setup().WlanKey, c.mode == 2 ? kWepKey : kKey);
  const std::string log = rig.LogText();
  EXPECT_NE(log.find("Disconnected"), std::string::npos);
  // The key must never reach the log, in any mode.
  EXPECT_EQ(log.find(c.mode == 2 ? kWepKey : kKey), std::string::npos) << "the key in LOG.TXT";
}

// The lines of a mode that switches the network on, for its "wlan security" value.
std::vector<std::string> OnLines(const std::string& security) {
  // The five lines every "on" mode sends, in order; only the security value differs.
  return {"wlan essid Home-Net", "wlan security " + security, "wlan channel 6", "wlan active 1",
          "wlan save"};
}

// The values go into the lines literally: a "$" or a "<KEY>" in a key adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetupByMode,
    ::testing::Values(
        ModeCase{0,
                 "Next",
                 OnLines("wpa2 " + kKey),
                 {"Home-Net", "<htmWLAN_SEC_WPA2>", "<htmWLAN_SEC_AES>", kKey, "-"}},
        ModeCase{1,
                 "Next",
                 OnLines("wpa " + kKey),
                 {"Home-Net", "<htmWLAN_SEC_WPA>", "<htmWLAN_SEC_TKIP>", kKey, "-"}},
        ModeCase{2,
                 "Next",
                 OnLines("wep " + kWepKey),
                 {"Home-Net", "<htmWLAN_SEC_OPEN>", "<htmWLAN_SEC_WEP>", kWepKey, "1"}},
        ModeCase{3,
                 "Next",
                 OnLines("open"),
                 {"Home-Net", "<htmWLAN_SEC_OPEN>", "<htmWLAN_SEC_DISABLED>", "-", "-"}},
        ModeCase{4, "Off", {"wlan active 0", "wlan save"}, {}}));

// The result page names the settings file only when this walk wrote it: not when the box was
// cleared (whatever an earlier walk wrote), not when no folder takes it.
TEST(WlanSetup, TheSettingsFileWrittenIsKeptForTheResultPage) {
  // Whether the save box is ticked, whether a folder is set, and whether this walk should name a
  // file.
  struct FileCase {
    const char* name;
    bool ticked;
    bool folder;
    bool written;
  };
  for (const FileCase& c :
       {FileCase{"ticked", true, true, true}, FileCase{"not ticked", false, true, false},
        FileCase{"no folder", true, false, false}}) {
    WlanRig rig("R-5320W");
    rig.Choose(0, "Home-Net", kKey);
    rig.Setup().SaveWlanFile = c.ticked;
    if (!c.folder) rig.Setup().DesktopDir.clear();
    // A path left from an earlier walk must be replaced by this walk's file or cleared.
    rig.Setup().WlanFileWritten = "/earlier/walk.txt";
    ASSERT_EQ(rig.Run("algoritm_wlan_setup", kSetupOutcomes).outcome,
              std::optional<std::string>("Next"))
        << c.name;
    EXPECT_EQ(rig.Setup().WlanFileWritten, c.written ? rig.SettingsFile().string() : "") << c.name;
  }
}

TEST(WlanSetup, AModelWithoutScanWaitsForItsRadioAndTheLongerGauge) {
  // This model gets one 35000 ms wait for its radio, and the progress gauge grows to 60 + 35.
  WlanRig rig("R-5302W");
  rig.Choose(0, "Home-Net", kKey);
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, std::vector<int>{35000});
  EXPECT_EQ(rig.View().gaugeMax, 60 + 35);
  // SaveWlanFile is never set in this test, so no file is written.
  EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile())) << "the user did not ask for the file";
}

// The device has its settings whatever becomes of the file: the step leads on, and the state
// keeps why the file is missing for the result page; a later file that is written clears it.
TEST(WlanSetup, AFileThatCannotBeWrittenIsSaidWithTheSettingsStillSetUp) {
  using Failure = TSetup::WlanFileFailure;
  const struct {
    const char* name;
    // Each case makes its desktop path from the program folder, so a case can build what it needs
    // there.
    std::function<std::string(const std::filesystem::path&)> desktop;  // from the program folder
    Failure failure;
  } cases[] = {
      {"no desktop folder",
       [](const std::filesystem::path& dir) { return (dir / "Desktop").string(); },
       Failure::NoFolder},
      {"no desktop named at all", [](const std::filesystem::path&) { return std::string(); },
       Failure::NoFolder},
      {"a file for the folder",
       [](const std::filesystem::path& dir) {
         // A plain file stands at the desktop path, so it names no folder.
         std::ofstream(dir / "Desktop.txt") << "x";
         return (dir / "Desktop.txt").string();
       },
       Failure::NoFolder},
      {"a folder that takes no file",
       [](const std::filesystem::path&) { return std::string("/proc/self"); }, Failure::NotWritten},
  };
  for (const auto& c : cases) {
    WlanRig rig("R-5320W");
    rig.Choose(0, "Home-Net", kKey);
    rig.Setup().SaveWlanFile = true;
    rig.Setup().DesktopDir = c.desktop(rig.ProgramDir().toStdString());
    const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << c.name;
    // WlanFileFailed tells the result page why the file is missing: the folder (NoFolder) or the
    // write (NotWritten).
    EXPECT_EQ(rig.Setup().WlanFileFailed, c.failure) << c.name;
    EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile())) << c.name;
    EXPECT_NE(rig.LogText().find("Wi-Fi settings text file not written"), std::string::npos)
        << c.name;
    EXPECT_EQ(rig.LogText().find(kKey), std::string::npos) << c.name;

    // A second run with a usable folder writes the file and resets the failure to None.
    rig.Setup().DesktopDir = rig.ProgramDir().toStdString();
    rig.Run("algoritm_wlan_setup", kSetupOutcomes);
    EXPECT_EQ(rig.Setup().WlanFileFailed, Failure::None) << c.name;
    EXPECT_TRUE(std::filesystem::exists(rig.SettingsFile())) << c.name;
  }
}

TEST(WlanSetup, AnUnreachableDeviceIsReportedAndNothingIsKept) {
  WlanRig rig("R-5320W");
  rig.Choose(0, "Home-Net", kKey);
  rig.Setup().SaveWlanFile = true;
  // The simulated console is stopped, so the login gets no answer.
  rig.console.Stop();
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_FALSE(std::filesystem::exists(rig.store->FileName()));
  EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile()));
  EXPECT_NE(rig.LogText().find("Disconnected"), std::string::npos);
}

// A device that hangs up in the middle of the lines: reported, and nothing is kept or offered
// as set up.
TEST(WlanSetup, ALineLeftUnansweredStopsWithNothingKept) {
  devsim::DeviceProfile profile = ModelProfile("R-5320W");
  // The device drops the connection at its second WLAN line, so that line gets no answer.
  profile.dropOnLine = 2;  // the second WLAN line
  WlanRig rig("R-5320W", std::move(profile));
  rig.Choose(0, "Home-Net", kKey);
  rig.Setup().SaveWlanFile = true;
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  // Only the line before the drop and the dropped line arrive; nothing is sent after the
  // unanswered one.
  EXPECT_EQ(rig.WlanLines(),
            (std::vector<std::string>{"wlan essid Home-Net", "wlan security wpa2 " + kKey}))
      << "no line after the unanswered one";
  EXPECT_FALSE(std::filesystem::exists(rig.store->FileName()));
  EXPECT_FALSE(std::filesystem::exists(rig.SettingsFile()));
  EXPECT_EQ(rig.Setup().WlanSec0, "") << "no summary";
  const std::string log = rig.LogText();
  EXPECT_NE(log.find("not kept"), std::string::npos);
  EXPECT_EQ(log.find(kKey), std::string::npos);
}

// Without the check before it, a value that would end the console line is refused before the
// device is even logged in to.
TEST(WlanSetup, AKeyThatWouldBreakTheLineIsRefusedWithNothingSent) {
  WlanRig rig("R-5320W");
  // The CR LF in the key would end the console line early. No check step runs first here, so the
  // setup action itself must refuse it.
  rig.Choose(0, "Home-Net", "12345678\r\nsys reboot");
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  // An empty journal means nothing reached the device, not even the login.
  EXPECT_EQ(rig.console.Journal().Received(), "");
  EXPECT_FALSE(std::filesystem::exists(rig.store->FileName()));
  EXPECT_NE(rig.LogText().find("control character"), std::string::npos);
}

// The sample R-720W has no WLAN commands of this kind: nothing is sent or kept, and the step
// names its failure, the scenario's own outcome for it where the scenario has one.
TEST(WlanSetup, AModelWithoutTheModesCommandGetsNothingAndNamesItsFailure) {
  // Without "DeviceNotSupported" among the scenario's outcomes, the failure falls back to
  // "DeviceNotResponse".
  for (const auto& [outcomes, expected] :
       {std::pair{kSetupOutcomes, "DeviceNotResponse"},
        std::pair{
            std::vector<std::string>{"Next", "Off", "DeviceNotResponse", "DeviceNotSupported"},
            "DeviceNotSupported"}}) {
    WlanRig rig("R-720W");
    rig.Choose(0, "Home-Net", kKey);
    const StepRun run = rig.Run("algoritm_wlan_setup", outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(expected));
    EXPECT_EQ(rig.console.Journal().Received(), "") << "not even a login";
    EXPECT_FALSE(std::filesystem::exists(rig.store->FileName()));
    EXPECT_NE(rig.LogText().find("nothing to send"), std::string::npos);
  }
}

TEST(WlanSetup, ServiceModeDoesNothing) {
  WlanRig rig("R-5320W");
  rig.Choose(0, "Home-Net", kKey);
  // In service mode the step names no outcome and sends nothing to the device.
  rig.Setup().ServiceMode = true;
  const StepRun run = rig.Run("algoritm_wlan_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.console.Journal().Received(), "");
}

}  // namespace wlan_setup_steps_test
