// The Wi-Fi steps: whether the model has Wi-Fi, switching it off over the console of a simulated
// device, the switch-off page and the settings page with its per-model rules.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QString>
#include <QTimer>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "Ordana/steps/wifi/TStepWLAN.h"
#include "Ordana/steps/wifi/TStepWLANsetup.h"

namespace {

const std::vector<std::string> kOffOutcomes = {"Next", "DeviceNotResponse"};

TEST(IsWlanPresent, FollowsTheModelsWirelessInterfaces) {
  for (const auto& [model, outcome] :
       {std::pair{"R-5302W", "Present"}, std::pair{"R-5300", "Absent"}}) {
    SampleStoresRig rig(model);
    EXPECT_EQ(rig.Run("algoritm_is_wlan_present", {"Present", "Absent"}).outcome,
              std::optional<std::string>(outcome))
        << model;
  }
}

// The outcome comes only after the device answered the last line: the lines are in its journal
// by then.
TEST(SetWlanOff, SendsTheModelsLinesAndNamesNextOnceTheyAreDone) {
  ConsoleStepsRig rig("R-5302W", ModelProfile("R-5302W"));
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_FALSE(rig.telnet2->CommandsPending()) << "named before the lines were sent";
  EXPECT_TRUE(rig.Setup().WlanOff);
  rig.console.Journal().WaitFor("wlan save\r", std::chrono::seconds(10));
  EXPECT_EQ(ConsoleLines(rig.console, 1),
            (std::vector<std::string>{"6381", "24", "8", "wlan active 0", "wlan save"}));
  EXPECT_EQ(rig.console.Variable("wlan"), "Off");
}

// An earlier action's handlers never see the next action's session events.
TEST(SetWlanOff, EveryActionStartsWithoutTheSessionEventsOfTheOneBefore) {
  ConsoleStepsRig rig("R-5302W", ModelProfile("R-5302W"));
  int calls = 0;
  rig.telnet2->OnFinish = [&calls] { ++calls; };
  rig.telnet2->OnError = [&calls](int) { ++calls; };
  rig.telnet2->OnValues = [&calls](bool) { ++calls; };
  rig.Run("algoritm_is_wlan_present", {"Present", "Absent"});
  EXPECT_FALSE(rig.telnet2->OnFinish);
  EXPECT_FALSE(rig.telnet2->OnError);
  EXPECT_FALSE(rig.telnet2->OnValues);
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(rig.telnet2->OnFinish)
      << "the step lets go of the session once it named its outcome";
}

// The user stops once the first line has reached the device: the batch is a write, so the stop
// waits for its last line (the device is not left with Wi-Fi half switched off), then comes, and
// says the step's settings went out whole.
TEST(SetWlanOff, AStopDuringTheBatchLetsItsLinesGoOutWhole) {
  ConsoleStepsRig rig("R-5302W", ModelProfile("R-5302W"));
  std::optional<DeviceLeft> left;
  QTimer user;
  user.setInterval(1);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (rig.console.Journal().Received().find("wlan active 0") == std::string::npos) return;
    user.stop();
    StopWhenWhole(rig.Services(), [&](DeviceLeft how) {
      left = how;
      rig.Setup().CancelRequested = true;
    });
  });
  user.start();
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(left, std::optional<DeviceLeft>(DeviceLeft::SetupFinished));
  EXPECT_EQ(ChainLastWords(
                rig.Services().chain,
                [](const AddedText& text) { return BuiltInText(text, "RUSSIAN"); }, true)
                .shown,
            QString::fromUtf8("Остановлено. Настройки записаны в устройство."));
  rig.console.Journal().WaitFor("wlan save\r", std::chrono::seconds(10));
  EXPECT_EQ(ConsoleLines(rig.console, 1),
            (std::vector<std::string>{"6381", "24", "8", "wlan active 0", "wlan save"}));
}

TEST(SetWlanOff, ADeviceThatCannotBeReachedIsReportedAsSuch) {
  ConsoleStepsRig rig("R-5302W", ModelProfile("R-5302W"));
  rig.console.Stop();
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
}

TEST(SetWlanOff, ADeviceThatDropsTheSessionIsReportedAsSuch) {
  ConsoleStepsRig rig("R-5302W", devsim::DeviceProfile::Parse(R"(
[device]
login-style = menu
[command wlan active 0]
action = drop
)"));
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
}

TEST(SetWlanOff, ADeviceThatNeedsAFirmwareUpdateGetsNothing) {
  ConsoleStepsRig rig("R-5302W", ModelProfile("R-5302W"));
  rig.Setup().NeedFirmwareUpdate = true;
  const StepRun run = rig.Run("algoritm_set_wlan_off", kOffOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(rig.Setup().WlanOff);
  EXPECT_EQ(rig.console.Journal().Received(), "");
}

TEST(SetWlanOff, AModelWithoutTheCommandGetsNothingAndNamesItsFailure) {
  for (const auto& [outcomes, expected] :
       {std::pair{kOffOutcomes, "DeviceNotResponse"},
        std::pair{std::vector<std::string>{"Next", "DeviceNotResponse", "DeviceNotSupported"},
                  "DeviceNotSupported"}}) {
    ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
    EXPECT_EQ(rig.Run("algoritm_set_wlan_off", outcomes).outcome,
              std::optional<std::string>(expected));
    EXPECT_EQ(rig.console.Journal().Received(), "");
  }
}

TEST(WlanPage, TheBoxShowsAndStoresTheChoice) {
  SampleStoresRig rig("R-5302W");
  rig.Setup().WlanOff = true;
  auto* page = dynamic_cast<TStepWLAN*>(rig.Run("wlan", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->cbWLAN->isChecked());
  EXPECT_EQ(page->laNote->text(), "<SetWLANOff>");
  EXPECT_TRUE(rig.View().nextEnabled);
  page->cbWLAN->click();
  EXPECT_FALSE(rig.Setup().WlanOff);
  EXPECT_FALSE(rig.View().nextEnabled) << "NEXT would switch the radio off unasked";
  page->cbWLAN->click();
  EXPECT_TRUE(rig.Setup().WlanOff);
  EXPECT_TRUE(rig.View().nextEnabled);
}

// Unticked at the start, NEXT waits for the box.
TEST(WlanPage, NextWaitsForTheBox) {
  SampleStoresRig rig("R-5302W");
  rig.Setup().WlanOff = false;
  auto* page = dynamic_cast<TStepWLAN*>(rig.Run("wlan", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(rig.View().nextEnabled);
}

// The settings page of a model, with the newest firmware's commands.
struct SetupPage : ConsoleStepsRig {
  explicit SetupPage(const std::string& model) : ConsoleStepsRig(model, ModelProfile(model)) {}
  TStepWLANsetup* Open() {
    const StepRun run = Run("wlan_setup", {"NEXT"});
    EXPECT_EQ(run.error, "");
    return dynamic_cast<TStepWLANsetup*>(run.step);
  }
  void Leave(TStepWLANsetup* page) {
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
  }
};

struct PositionCase {
  const char* model;
  int mode;
  int position;
  int entries;
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.model << " mode " << c.mode; }

class WlanSetupPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(WlanSetupPosition, TheSavedModeSelectsTheModelsEntry) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(TStepWLANsetup::InitialPosition(c.model, c.entries == 5, c.mode), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Models, WlanSetupPosition,
    ::testing::Values(PositionCase{"R-5320W", 0, 0, 5}, PositionCase{"R-5320W", 2, 2, 5},
                      PositionCase{"R-5320W", 3, 1, 5}, PositionCase{"R-5320W", 4, 4, 5},
                      PositionCase{"R-5302W", 0, 0, 4}, PositionCase{"R-5302W", 1, 1, 4},
                      PositionCase{"R-5302W", 2, 0, 4}, PositionCase{"R-5302W", 3, 2, 4},
                      PositionCase{"R-5302W", 4, 3, 4}, PositionCase{"SALVANTO", 3, 0, 4},
                      PositionCase{"SALVANTO", 1, 1, 4}, PositionCase{"VRX960N EE", 4, 0, 4}));

TEST(WlanSetupPage, AModelWithoutWepOffersFourModesAndStoresMode0ForASavedWep) {
  SetupPage rig("R-5302W");
  rig.Setup().WlanSecurity = 2;
  rig.Setup().WlanSsid = "home";
  rig.Setup().WlanKey = "a-long-wpa-key";
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->WepAvailable);
  ASSERT_EQ(page->cbSecurity->count(), 4);
  EXPECT_EQ(page->cbSecurity->itemText(2), "<cbWLAN_SEC3>");
  EXPECT_EQ(page->cbSecurity->currentIndex(), 0);
  EXPECT_TRUE(page->laWepWarning->isHidden());
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanSecurity, 0);
  EXPECT_EQ(rig.Setup().WlanSsid, "home");
  EXPECT_EQ(rig.Setup().WlanKey, "a-long-wpa-key");
}

// Choosing WEP keeps the key as it was typed (NEXT holds back one the WEP line does not take) and
// warns that WEP does not protect the network.
TEST(WlanSetupPage, ChoosingWepKeepsTheKeyAndWarnsThatItIsNotSecure) {
  SetupPage rig("R-5320W");
  rig.Setup().WlanSecurity = 0;
  rig.Setup().WlanKey = "abcdefghijklmnopqrst";
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->WepAvailable);
  ASSERT_EQ(page->cbSecurity->count(), 5);
  EXPECT_TRUE(page->laWepWarning->isHidden());
  page->cbSecurity->setCurrentIndex(2);
  EXPECT_EQ(page->edKey->text(), "abcdefghijklmnopqrst");
  EXPECT_GT(page->edKey->maxLength(), 64);
  EXPECT_FALSE(page->laWepWarning->isHidden());
  page->cbSecurity->setCurrentIndex(0);
  EXPECT_TRUE(page->laWepWarning->isHidden());
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanSecurity, 0);
}

struct VisibilityCase {
  int position;
  bool key, name, path, channel;
};

class WlanSetupVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(WlanSetupVisibility, TheControlsFollowTheSelectedMode) {
  const VisibilityCase& c = GetParam();
  SetupPage rig("R-5320W");
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  page->cbSecurity->setCurrentIndex(c.position);
  EXPECT_EQ(!page->edKey->isHidden(), c.key);
  EXPECT_EQ(!page->laKey->isHidden(), c.key);
  EXPECT_EQ(!page->edName->isHidden(), c.name);
  EXPECT_EQ(!page->cbPath->isHidden(), c.path);
  EXPECT_EQ(!page->laPathNote->isHidden(), c.path);
  EXPECT_EQ(!page->cbChannel->isHidden(), c.channel);
}

INSTANTIATE_TEST_SUITE_P(Positions, WlanSetupVisibility,
                         ::testing::Values(VisibilityCase{0, true, true, true, true},
                                           VisibilityCase{2, true, true, true, true},
                                           VisibilityCase{3, false, true, true, true},
                                           VisibilityCase{4, false, false, false, false}));

// The box that saves the settings file starts ticked only where its folder (the desktop) exists:
// on a PC without one the page would offer a file that is then not written.
TEST(WlanSetupPage, TheSaveBoxStartsTickedOnlyWhereTheDesktopFolderExists) {
  struct Case {
    bool asked;
    const char* folder;  // under the rig's folder; "" the rig's folder itself
    bool ticked;
  };
  for (const Case& c :
       {Case{true, "", true}, Case{true, "/no-desktop", false}, Case{false, "", false}}) {
    SetupPage rig("R-5320W");
    rig.Setup().SaveWlanFile = c.asked;
    rig.Setup().DesktopDir = rig.ProgramDir().toStdString() + c.folder;
    TStepWLANsetup* page = rig.Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cbPath->isChecked(), c.ticked) << c.asked << " " << c.folder;
  }
}

TEST(WlanSetupPage, WifiOffStillStoresTheHiddenNameAndKey) {
  SetupPage rig("R-5320W");
  rig.Setup().WlanSsid = "home";
  rig.Setup().WlanKey = "k3y-k3y-k3y";
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  page->cbSecurity->setCurrentIndex(4);
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanSecurity, 4);
  EXPECT_EQ(rig.Setup().WlanSsid, "home");
  EXPECT_EQ(rig.Setup().WlanKey, "k3y-k3y-k3y");
  EXPECT_TRUE(page->edName->isHidden());
}

TEST(WlanSetupPage, EmptyNameAndKeyGetFreshDefaults) {
  SetupPage rig("R-5302W");
  rig.Setup().WlanSsid.clear();
  rig.Setup().WlanKey.clear();
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->edName->text().startsWith("Orvek-"));
  EXPECT_TRUE(page->edKey->text().startsWith("orvek-"));
}

// The key keeps every character typed: a blank between characters is what the model's lines carry,
// a letter no key holds is said at once in red. The name's filter still drops a blank.
TEST(WlanSetupPage, TheKeyKeepsWhatWasTypedAndSaysWhatItCannotHold) {
  SetupPage rig("R-5302W");
  rig.Setup().WlanKey = "abc";
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  page->edKey->setCursorPosition(3);
  QTest::keyClicks(page->edKey, "d e");
  EXPECT_EQ(page->edKey->text(), "abcd e");
  ASSERT_TRUE(rig.Pages().Notes().NotePanel);
  EXPECT_TRUE(rig.Pages().Notes().NotePanel->isHidden()) << "the line ends with the key";
  QTest::sendKeyEvent(QTest::Click, page->edKey, Qt::Key_unknown, QStringLiteral("ж"),
                      Qt::NoModifier);
  EXPECT_EQ(page->edKey->text(), "abcd eж");
  EXPECT_FALSE(rig.Pages().Notes().NotePanel->isHidden());
  EXPECT_TRUE(rig.Pages().Notes().NoteLabel->text().startsWith("Ключ WPA"));
  QTest::keyClicks(page->edName, " ");
  EXPECT_EQ(rig.Pages().Notes().NoteLabel->text(), "<WLAN_KEY_PRESS_ERROR_NAME>");
}

// Nothing read from the device and nothing kept: the page starts with the Wi-Fi on, so leaving it
// untouched asks the set-up for no switch-off.
TEST(WlanSetupPage, WithNothingReadItStartsWithTheWifiOn) {
  SetupPage rig("R-5302W");
  ASSERT_EQ(rig.Setup().WlanSecurity, 4) << "the start state";
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cbSecurity->currentText(), "<cbWLAN_SEC5>");
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanSecurity, 0);
}

// An error page's BACK comes back to the page as the user left it: no generated name or key for
// an empty one, and the list entries chosen.
struct HeldCase {
  const char* model;
  int security;  // chosen on the page
  const char* name;
  const char* key;
  const char* outcome;  // of the check
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.model << " " << c.outcome; }

class WlanSetupBack : public ::testing::TestWithParam<HeldCase> {};

TEST_P(WlanSetupBack, ShowsWhatThePageHeld) {
  const HeldCase& c = GetParam();
  SetupPage rig(c.model);
  rig.Setup().WlanSecurity = 0;
  rig.Setup().WlanSsid = "VRX718S-Home";
  rig.Setup().WlanKey = "home-key-123";
  rig.Setup().WlanNoScan = true;
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  page->cbSecurity->setCurrentIndex(page->Position[static_cast<std::size_t>(c.security)]);
  page->edName->setText(c.name);
  page->edKey->setText(c.key);
  page->cbChannel->setCurrentIndex(2);
  rig.Leave(page);
  ASSERT_EQ(rig.Run("algoritm_check_params_wlan",
                    {"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WPA", "ErrorWLAN_KEY_WEP"})
                .outcome,
            std::optional<std::string>(c.outcome));

  page = rig.Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->edName->text(), c.name);
  EXPECT_EQ(page->edKey->text(), c.key);
  EXPECT_EQ(page->cbSecurity->currentIndex(), page->Position[static_cast<std::size_t>(c.security)]);
  EXPECT_EQ(page->cbChannel->currentText(), "3");
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanSsid, c.name);
  EXPECT_EQ(rig.Setup().WlanKey, c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WlanSetupBack,
    ::testing::Values(HeldCase{"R-5302W", 0, "", "home-key-123", "ErrorWLAN_NAME"},
                      HeldCase{"R-5302W", 1, "VRX718S-Home", "", "ErrorWLAN_KEY_WPA"},
                      HeldCase{"R-5320W", 2, "VRX718S-Home", "short", "ErrorWLAN_KEY_WEP"},
                      HeldCase{"R-5320W", 3, "Open Net", "", "ErrorWLAN_NAME"}));

struct ChannelCase {
  const char* model;
  bool noScan;
  int32_t channelNo;
  int shown;           // the entry selected at first, -1 when the list is hidden
  const char* stored;  // WlanChannel after leaving with that entry
};

void PrintTo(const ChannelCase& c, std::ostream* out) {
  *out << c.model << (c.noScan ? " no scan" : "");
}

class WlanSetupChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(WlanSetupChannel, TheChannelComesFromTheListOnlyWhereItIsShown) {
  const ChannelCase& c = GetParam();
  SetupPage rig(c.model);
  rig.Setup().WlanSecurity = 1;
  rig.Setup().WlanNoScan = c.noScan;
  rig.Setup().WlanChannelNo = c.channelNo;
  TStepWLANsetup* page = rig.Open();
  ASSERT_NE(page, nullptr);
  if (c.shown >= 0) {
    EXPECT_FALSE(page->cbChannel->isHidden());
    EXPECT_EQ(page->cbChannel->currentText().toInt(), c.shown);
  } else {
    EXPECT_TRUE(page->cbChannel->isHidden());
  }
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().WlanChannel, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Models, WlanSetupChannel,
    ::testing::Values(ChannelCase{"R-5320W", false, 11, 11, "11"},  // the device scans
                      ChannelCase{"R-5320W", false, 0, 6, "6"},     // nothing saved
                      ChannelCase{"R-5302W", true, 3, 7, "7"},      // no scan: "7"
                      ChannelCase{"R-5302W", false, 3, -1, "3"}));

}  // namespace
