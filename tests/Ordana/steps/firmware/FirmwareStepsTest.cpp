// The device branch and firmware decisions over the sample device database, PROSHIVKA.INI and
// the program folder with and without firmware folders, and the page that asks for the update.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <string>
#include <tuple>
#include <vector>

#include "Ordana/steps/firmware/TStepWeb2Radio.h"
#include "tests/Ordana/steps/SampleStoresRig.h"
#include "tests/BuildPaths.h"

namespace {

// Outcome names offered to the device-type step. ADSL_WLAN_PW2 is left out, so the powerline test
// can add it and show the step falls back when it is not offered.
const std::vector<std::string> kBranches = {"ETHERNET_WLAN",
                                            "ETHERNET_WLAN_HPAV",
                                            "ETHERNET_SIP",
                                            "ETHERNET_SIP_R-5301V-Q1",
                                            "ADSL_WLAN_VOIP",
                                            "ADSL_VOIP",
                                            "ETHERNET_SIP_4PORTS",
                                            "VRX9108",
                                            "ADSL_WLAN_PW",
                                            "ADSL_WLAN",
                                            "ADSL",
                                            "VOIP",
                                            "WAN_WLAN"};

// One row of the device-type table: the model name, the ADSL and WAN link flags, the powerline,
// Wi-Fi and VoIP counts, and the branch expected. An empty branch means the run must end with no
// outcome.
struct Model {
  const char* name;
  bool adsl, wan;
  int pw, wifi, voip;
  const char* branch;  // "" for none
};

// Named models win over their flags; the flags decide for every other model, in order.
TEST(CheckDeviceType, NamedModelsFirstThenTheLinkTypesAndInterfaces) {
  // Worked rows. "VRX724W EE" has the ADSL flag and one powerline port, yet still goes
  // ETHERNET_WLAN. "ADSL-WIFI" has both link flags and goes ADSL_WLAN, so ADSL is judged before
  // WAN. Lower-case "salvanto" with no flags ends without an outcome, as does "NO-LINK", whose two
  // Wi-Fi interfaces do not make up for having no link type.
  const Model models[] = {
      {"VRX724W EE", true, false, 1, 0, 1, "ETHERNET_WLAN"},
      {"VRX724W", false, true, 0, 1, 0, "WAN_WLAN"},
      {"VRX960N EE", false, false, 0, 0, 0, "ETHERNET_WLAN"},
      {"VRX718S EE", false, true, 1, 1, 0, "ETHERNET_WLAN_HPAV"},
      {"R-5301VL-Q1", false, true, 0, 0, 1, "ETHERNET_SIP"},
      {"R-5301V-Q1", false, true, 0, 0, 1, "ETHERNET_SIP_R-5301V-Q1"},
      {"R-5602HVL-M1A", true, false, 0, 1, 1, "ADSL_WLAN_VOIP"},
      {"R-5602VL-M1A", true, false, 0, 0, 1, "ADSL_VOIP"},
      {"R-5302HVL-Q1", false, true, 0, 0, 4, "ETHERNET_SIP_4PORTS"},
      {"SALVANTO", false, true, 0, 1, 0, "VRX9108"},
      {"SALVANTO 4G", false, true, 0, 1, 0, "VRX9108"},
      {"SALVANTO LITE", false, true, 0, 1, 0, "VRX9108"},
      {"salvanto", false, false, 0, 0, 0, ""},
      {"ADSL-PW", true, false, 1, 0, 0, "ADSL_WLAN_PW"},
      {"ADSL-WIFI", true, true, 0, 1, 1, "ADSL_WLAN"},
      {"ADSL-ONLY", true, false, 0, 0, 1, "ADSL"},
      {"GATEWAY", false, true, 0, 1, 2, "VOIP"},
      {"ROUTER", false, true, 0, 0, 0, "WAN_WLAN"},
      {"NO-LINK", false, false, 0, 2, 0, ""},
  };
  // Each row gets a fresh rig, so one model's device fields and setup flags cannot carry over into
  // the next row.
  for (const Model& m : models) {
    SampleStoresRig rig("R-5300");
    // Both flags are set true beforehand, so the checks after the run show the step clears them on
    // every path, including runs that end without an outcome.
    rig.Setup().WlanScanOn = true;
    rig.Setup().WifiUplinkMode = true;
    TDevice& d = rig.device.Device;
    d.ModelName = m.name;
    d.LINK_TYPE_ADSL = m.adsl;
    d.LINK_TYPE_WAN = m.wan;
    d.NUM_PW = m.pw;
    d.NUM_WIFI = m.wifi;
    d.NUM_VOIP = m.voip;
    const StepRun run = rig.Run("algoritm_check_device_type", kBranches);
    EXPECT_EQ(run.error, "") << m.name;
    // The expected branch's first character tells an expected outcome from an expected "none".
    if (*m.branch)
      EXPECT_EQ(run.outcome, std::optional<std::string>(m.branch)) << m.name;
    else
      EXPECT_EQ(run.outcome, std::nullopt) << m.name << ": the chain ends without an outcome";
    EXPECT_FALSE(rig.Setup().WlanScanOn) << m.name;
    EXPECT_FALSE(rig.Setup().WifiUplinkMode) << m.name;
  }
}

// Models from the sample database keep the flags it gives them. For example, R-5302W lands on
// ADSL_WLAN and R-5300 on ADSL.
TEST(CheckDeviceType, TheSampleModelsGoDownTheirBranches) {
  for (const auto& [model, branch] :
       {std::pair{"R-5300", "ADSL"}, std::pair{"VRX718S EE", "ETHERNET_WLAN_HPAV"},
        std::pair{"VRX960N EE", "ETHERNET_WLAN"}, std::pair{"R-5302W", "ADSL_WLAN"}}) {
    SampleStoresRig rig(model);
    EXPECT_EQ(rig.Run("algoritm_check_device_type", kBranches).outcome,
              std::optional<std::string>(branch))
        << model;
  }
}

// The second-generation powerline router has a branch of its own where the scenario gives one;
// elsewhere it goes down the ADSL powerline branch with the first generation.
TEST(CheckDeviceType, TheSecondGenerationPowerlineRouterTakesItsBranchWhereThereIsOne) {
  // Only a copy of kBranches gets the extra branch, so the shared list stays without it for the
  // other tests.
  std::vector<std::string> withOwn = kBranches;
  withOwn.push_back("ADSL_WLAN_PW2");
  // R-5312PW takes ADSL_WLAN_PW2 only when that branch is offered and otherwise falls back to
  // ADSL_WLAN_PW. The first-generation R-5311PW stays on ADSL_WLAN_PW even when the new branch
  // exists.
  for (const auto& [model, branches, branch] : {std::tuple{"R-5312PW", withOwn, "ADSL_WLAN_PW2"},
                                                std::tuple{"R-5312PW", kBranches, "ADSL_WLAN_PW"},
                                                std::tuple{"R-5311PW", withOwn, "ADSL_WLAN_PW"}}) {
    SampleStoresRig rig(model);
    EXPECT_EQ(rig.Run("algoritm_check_device_type", branches).outcome,
              std::optional<std::string>(branch))
        << model << " with " << branches.size() << " branches";
  }
}

// A program folder with the sample PROSHIVKA.INI, with or without a firmware folder.
struct FirmwareRig : SampleStoresRig {
  // The rig copies the sample PROSHIVKA.INI from the build's program folder. It creates the FWN_12
  // firmware folder only when asked, then sets the device's reported firmware string.
  FirmwareRig(const std::string& model, const std::string& firmware, bool folder)
      : SampleStoresRig(model) {
    QFile::copy(QString(build_paths::kProgramDir) + "/PROSHIVKA.INI",
                ProgramDir() + "PROSHIVKA.INI");
    if (folder) QDir(ProgramDir()).mkpath("FWN_12");
    device.Firmware = firmware;
  }
};

// Version strings in the form "version | date". For R-5300 the sample INI gives kNew as the target
// and kOld as the image's version, as the status-0 cases assert.
constexpr const char* kOld = "V1.0(AA.1) | 01/01/2008";
constexpr const char* kNew = "V2.0(AB.1) | 01/06/2009";
const std::vector<std::string> kCheckOutcomes = {"DeviceNotSupported", "NotSupportedFW",
                                                 "NeedUpdateFW", "OK"};

TEST(CheckFirmware, AnUpdateIsOfferedOnlyWithFirmwareFolders) {
  struct Case {
    const char* firmware;
    bool folder;
    int status;
    const char* outcome;
  };
  // Traced: kOld with a folder needs an update and without one is OK. The 2030 firmware is
  // NotSupportedFW with a folder but OK without one, so a missing folder silences both verdicts. A
  // nonzero device status of 8 or 50 gives DeviceNotSupported before any version is compared.
  const Case cases[] = {
      {kOld, true, 0, "NeedUpdateFW"},
      {kOld, false, 0, "OK"},
      {kNew, true, 0, "OK"},
      {"V9.9(ZZ.9) | 01/01/2030", true, 0, "NotSupportedFW"},
      {"V9.9(ZZ.9) | 01/01/2030", false, 0, "OK"},
      {kOld, true, 8, "DeviceNotSupported"},
      {kOld, true, 50, "DeviceNotSupported"},
  };
  for (const Case& c : cases) {
    FirmwareRig rig("R-5300", c.firmware, c.folder);
    rig.device.Status = c.status;
    // The choice starts true, so the check just below shows an OK verdict clears it while every
    // other verdict leaves it set.
    rig.Setup().UpdateFirmwareChosen = true;
    const StepRun run = rig.Run("new_a_check_fw", kCheckOutcomes);
    const std::string what = std::string(c.firmware) + (c.folder ? " with" : " without") +
                             " folder, status " + std::to_string(c.status);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << what;
    EXPECT_EQ(rig.Setup().UpdateFirmwareChosen, std::string(c.outcome) != "OK") << what;
    if (c.status == 0) {
      EXPECT_EQ(rig.Setup().TargetFirmware, kNew) << what;
      EXPECT_EQ(rig.Setup().UpdateFirmware, kOld) << what << ": the image's version";
    }
  }
}

TEST(CheckFirmware, ADeviceWithoutARecordIsNotSupported) {
  SampleStoresRig rig("R-5300");
  // With no current device record, the check answers DeviceNotSupported rather than failing.
  rig.Setup().CurrentDevice = nullptr;
  EXPECT_EQ(rig.Run("new_a_check_fw", kCheckOutcomes).outcome,
            std::optional<std::string>("DeviceNotSupported"));
}

const std::vector<std::string> kNeedOutcomes = {"YES", "NO_AP", "NO_BRIDGE", "NO"};

TEST(IsNeedUpdate, TheChoiceOrAnOldFirmwareWithFoldersElseTheDevicesRole) {
  struct Case {
    const char* firmware;
    bool folder, chosen;
    const char* image;  // the update's version found by the firmware check
    const char* ip;
    int wireless;
    const char* outcome;
    bool kept = false;  // the user chose on the update page to keep the firmware
  };
  const Case cases[] = {
      // Keeping the firmware stands however old it is: no update, no reset before one.
      {kOld, true, false, kOld, "192.168.1.1", 0, "NO", true},
      {kOld, true, false, kOld, "192.168.1.2", 1, "NO_AP", true},
      {kNew, true, true, kOld, "192.168.1.1", 0, "YES"},
      {kNew, false, true, kOld, "192.168.1.1", 0, "NO"},
      {kNew, false, true, kOld, "192.168.1.2", 2, "NO_BRIDGE"},
      {kNew, true, true, "", "192.168.1.1", 0, "NO"},
      {kOld, true, false, "", "192.168.1.1", 0, "YES"},
      {kOld, false, false, kOld, "192.168.1.1", 0, "NO"},
      {kNew, true, false, kOld, "192.168.1.2", 2, "NO_BRIDGE"},
      {kNew, true, false, kOld, "192.168.1.1", 2, "NO"},
      {kNew, true, false, kOld, "192.168.1.2", 1, "NO_AP"},
      {kNew, true, false, kOld, "192.168.1.2", 0, "NO"},
  };
  for (const Case& c : cases) {
    FirmwareRig rig("R-5300", c.firmware, c.folder);
    rig.Setup().UpdateFirmwareChosen = c.chosen;
    rig.Setup().UpdateFirmwareKept = c.kept;
    rig.Setup().UpdateFirmware = c.image;
    rig.device.IP = c.ip;
    rig.device.WirelessMode = static_cast<uint8_t>(c.wireless);
    const StepRun run = rig.Run("algoritm_is_need_fu", kNeedOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome))
        << c.firmware << (c.folder ? " with" : " without") << " folder, chosen " << c.chosen
        << ", kept " << c.kept << ", " << c.ip << " mode " << c.wireless;
    // SearchFirmware must equal the firmware set before the run, whatever the outcome.
    EXPECT_EQ(rig.device.SearchFirmware, c.firmware) << "the firmware before any update is kept";
    // UpdateFirmwareKept is cleared after every run, kept or not.
    EXPECT_FALSE(rig.Setup().UpdateFirmwareKept) << "the choice is used once";
  }
}

// The update choice page: the browser leaves room for the two buttons, the update is checked and
// chosen from the start, and the choice follows every click and key.
TEST(UpdateChoicePage, TheChoiceFollowsTheButtonsUnderTheShorterBrowser) {
  SampleStoresRig rig("VRX960N EE");
  // The page file is written into the program folder and named below with a backslash path, the
  // form the step's argument takes.
  QDir(rig.ProgramDir()).mkpath("html");
  QFile page(rig.ProgramDir() + "html/fw.htm");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<p>A new firmware is available.</p>");
  page.close();
  // The choice starts false, so the checks after the run show that showing the page itself checks
  // and chooses the update.
  rig.Setup().UpdateFirmwareChosen = false;
  const StepRun run = rig.Run("step_web2radio", {"NEXT"}, "html\\fw.htm");
  ASSERT_EQ(run.error, "");
  auto* step = dynamic_cast<TStepWeb2Radio*>(run.step);
  ASSERT_NE(step, nullptr);
  QRadioButton* update = step->rbCHANGEMP;
  QRadioButton* keep = step->rbNOCHANGEMP;
  ASSERT_NE(update, nullptr);
  ASSERT_NE(keep, nullptr);
  EXPECT_TRUE(update->isChecked());
  EXPECT_FALSE(keep->isChecked());
  EXPECT_TRUE(rig.Setup().UpdateFirmwareChosen);

  QTextBrowser* browser = rig.Pages().Browser();
  QWidget* panel = rig.Pages().WebPanel();
  // The browser gives up 2 pixels plus the buttons' height. The update button sits 2 pixels below
  // it and the keep button 27 below, both 27 pixels from the panel's left, with neither
  // overlapping the other nor the browser, and both inside the panel.
  EXPECT_EQ(browser->height(), panel->height() - 2 - TStepWeb2Radio::kButtonsHeight);
  const QRect u(update->mapTo(panel, QPoint()), update->size());
  const QRect k(keep->mapTo(panel, QPoint()), keep->size());
  EXPECT_EQ(u.top(), browser->geometry().bottom() + 1 + 2);
  EXPECT_EQ(k.top(), browser->geometry().bottom() + 1 + 27);
  EXPECT_EQ(u.left(), 27);
  EXPECT_FALSE(u.intersects(k));
  EXPECT_FALSE(u.intersects(browser->geometry()));
  EXPECT_LE(k.bottom(), panel->height() - 1);

  EXPECT_FALSE(rig.Setup().UpdateFirmwareKept);
  // Choosing to keep clears UpdateFirmwareChosen and sets UpdateFirmwareKept. Pressing Space on
  // the update button afterwards reverses both, so the two flags always move together.
  QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, keep->height() / 2));
  EXPECT_TRUE(keep->isChecked());
  EXPECT_FALSE(rig.Setup().UpdateFirmwareChosen);
  EXPECT_TRUE(rig.Setup().UpdateFirmwareKept);
  update->setFocus();
  QTest::keyClick(update, Qt::Key_Space);
  EXPECT_TRUE(update->isChecked());
  EXPECT_TRUE(rig.Setup().UpdateFirmwareChosen);
  EXPECT_FALSE(rig.Setup().UpdateFirmwareKept);

  // The next HTML page has the whole panel again, without the buttons.
  rig.Run("html", {"NEXT"}, "html\\fw.htm");
  EXPECT_EQ(browser->height(), panel->height() - 2);
  EXPECT_TRUE(panel->findChildren<QRadioButton*>().isEmpty());
}

}  // namespace
