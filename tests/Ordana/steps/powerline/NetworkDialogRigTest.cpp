// The actions around the powerline network dialog through the factory against the sample
// VRX718S EE's simulated console over the real Kestrum.so: the lines of each step's own session,
// its waits, its outcome, and the keys it leaves in the wizard state and the registry.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QPushButton>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/THQL_PW2_MAIN_FORM.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/powerline/PowerlineRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kTaken = "ABCD-EFGH-IJKL-MNOP";
constexpr const char* kOnceRefused = "QRST-UVWX-YZAB-CDEF";
constexpr const char* kRefused = "ZZZZ-ZZZZ-ZZZZ-ZZZZ";
const std::vector<std::string> kTwo = {"00:11:22:33:44:55", "00:11:22:33:44:66"};
const std::vector<std::string> kThree = {"00:11:22:33:44:55", "00:11:22:33:44:66",
                                         "00:11:22:33:44:77"};
const std::vector<std::string> kStored = {"BBBB-CCCC-DDDD-EEEE", "FFFF-GGGG-HHHH-IIII"};

std::vector<std::string> RecordKeys(const TSetup& state) {
  std::vector<std::string> keys;
  for (const auto& record : state.DakList) keys.push_back(record->Key);
  return keys;
}

std::vector<std::string> StoredKeys(PowerlineRig& device) {
  std::vector<std::string> keys;
  RegReadPowerlineDaks(keys, device.Registry());
  return keys;
}

// The reading before the dialog: a switched-off part is switched on and given its time, the
// adapters and the registration are read, and the password only while none is known.
TEST(NetworkDialog, TheReadingBeforeTheDialogFillsTheState) {
  PowerlineRig device(WithVariable("plc", "off"));
  RegWritePowerlineDaks(kStored, device.Registry());
  device.State().PowerlineCheck = 1;
  const StepRun run = device.Run("hql_pw2_a_init", {"Next"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(), (std::vector<std::string>{
                                "plc status", "plc switch on", "plc encrypt get", "plc switch off",
                                "plc switch on", "plc disp", "plc nmk get", "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {5000, 30000, 5000}));
  const TSetup& state = device.State();
  EXPECT_EQ(state.PowerlineCheck, 0);
  EXPECT_EQ(state.PowerlineFound, kTwo);
  EXPECT_EQ(state.PowerlineDaks, kStored);
  EXPECT_EQ(RecordKeys(state), kStored);
  EXPECT_EQ(state.Nmk, "HomePlugAV");
  EXPECT_EQ(state.PrevNmk, "HomePlugAV");
  EXPECT_EQ(state.HpavMode, 1);

  // A password known already is not read again, and makes the secured mode.
  PowerlineRig known;
  known.State().Nmk = "Kvartira-7731";
  EXPECT_EQ(known.Run("hql_pw2_a_init", {"Next"}).outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(known.Lines(),
            (std::vector<std::string>{"plc status", "plc encrypt get", "plc switch off",
                                      "plc switch on", "plc disp", "exit"}));
  EXPECT_EQ(known.State().HpavMode, 0);
}

// The write after the dialog, three keys: password, save, 30 s, 15 s before each key, 30 s,
// the part restarted and listed. The refused keys are listed as stored, none shows in the log.
TEST(NetworkDialog, TheWriteSendsPasswordAndKeysWithTheirWaits) {
  PowerlineRig device;
  TSetup& state = device.State();
  state.HpavMode = 0;
  state.Nmk = "Kvartira-7731";
  state.PowerlineDaks = {kTaken, kOnceRefused, kRefused};
  const StepRun run = device.Run("hql_pw2_a_set_nmk", {"Off", "Next"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(),
            (std::vector<std::string>{
                "plc nmk set Kvartira-7731", "plc nmk save", std::string("plc dak add ") + kTaken,
                std::string("plc dak add ") + kOnceRefused, std::string("plc dak add ") + kRefused,
                "plc switch off", "plc switch on", "plc disp", "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {100, 30000, 15000, 15000, 15000, 30000, 5000}));
  EXPECT_EQ(state.DakErrors, (std::vector<std::string>{kOnceRefused, kRefused}));
  EXPECT_FALSE(state.HpavStatusOpen);
  EXPECT_EQ(state.PowerlineFound, kThree);
  EXPECT_EQ(device.console->Variable("nmk"), "Kvartira-7731");
  for (const char* secret : {"Kvartira-7731", kTaken, kOnceRefused, kRefused})
    EXPECT_FALSE(device.Logged(secret)) << secret;
  // Adapters without the new password are cut off: the last words say so, and that the part
  // restarted, not just "settings".
  EXPECT_EQ(device.rig.LastWords(true),
            "Остановлено. Сети powerline задан новый пароль: адаптеры без него отключены от сети; "
            "powerline-часть роутера перезапущена.");
}

// The open mode writes the default password and says the network is open; the off mode only
// switches the part off.
TEST(NetworkDialog, TheOpenAndOffModes) {
  PowerlineRig open;
  open.State().HpavMode = 1;
  open.State().Nmk = "HomePlugAV";
  EXPECT_EQ(open.Run("hql_pw2_a_set_nmk", {"Off", "Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(open.Lines().front(), "plc nmk set HomePlugAV");
  EXPECT_TRUE(open.State().HpavStatusOpen);

  PowerlineRig off;
  off.State().HpavMode = 2;
  off.State().Nmk = "left in the edit";
  off.State().HpavStatusOpen = true;
  EXPECT_EQ(off.Run("hql_pw2_a_set_nmk", {"Off", "Next"}).outcome,
            std::optional<std::string>("Off"));
  EXPECT_EQ(off.Lines(), (std::vector<std::string>{"plc switch off", "exit"}));
  EXPECT_EQ(off.console->Variable("plc"), "off");
  EXPECT_FALSE(off.State().HpavStatusOpen);
}

// A password or key the dialog would not have let through never reaches the console.
TEST(NetworkDialog, TheWriteSendsNothingForAValueTheDialogRefuses) {
  struct Case {
    uint8_t mode;
    std::string nmk;
    std::vector<std::string> keys;
  };
  for (const Case& c : std::vector<Case>{
           {0, "Dom 4521xx", {kTaken}},
           {0, "Dom\r\nsys reboot", {}},
           {0, "HomePlugAV", {}},
           {0, "short", {}},
           {0, "Kvartira-7731", {"ABCD-1234-IJKL-MNOP"}},
           {1, "HomePlugAV", {"ABCD EFGH-IJKL-MNOP"}},
       }) {
    SCOPED_TRACE(c.nmk);
    PowerlineRig device;
    device.State().HpavMode = c.mode;
    device.State().Nmk = c.nmk;
    device.State().PowerlineDaks = c.keys;
    EXPECT_EQ(device.Run("hql_pw2_a_set_nmk", {"Off", "Next"}).outcome,
              std::optional<std::string>("Next"));
    EXPECT_EQ(device.console->SessionCount(), 0u);
    EXPECT_TRUE(device.Logged("cannot be sent"));
  }
}

// One key added: sent once when taken, kept with the two stored before it in the shown list,
// the records and the registry alike.
TEST(NetworkDialog, AnAddedKeyJoinsTheKeysStoredBefore) {
  PowerlineRig device;
  TSetup& state = device.State();
  RegWritePowerlineDaks(kStored, device.Registry());
  state.PowerlineDaks = kStored;
  state.DakEntry = kTaken;
  const StepRun run = device.Run("hql_pw2_a_dak_setup", {"Next", "Error"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(),
            (std::vector<std::string>{std::string("plc dak add ") + kTaken, "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {100, 5000}));
  const std::vector<std::string> three = {kStored[0], kStored[1], kTaken};
  EXPECT_EQ(state.PowerlineDaks, three);
  EXPECT_EQ(RecordKeys(state), three);
  EXPECT_EQ(StoredKeys(device), three);
  EXPECT_TRUE(state.DakList.back()->Present);
  EXPECT_FALSE(device.Logged(kTaken));

  // A router that does not answer registers nothing; the dialog goes on.
  PowerlineRig gone;
  gone.console->Stop();
  gone.State().PowerlineDaks = kStored;
  gone.State().DakEntry = kTaken;
  const StepRun lost = gone.Run("hql_pw2_a_dak_setup", {"Next", "Error"});
  EXPECT_EQ(lost.outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(WaitedInOrder(lost.waits, {100, 5000}));
  EXPECT_EQ(gone.State().PowerlineDaks, kStored);
}

// Refused once, the key is sent again after 20 s and taken; refused twice it goes back to the
// add page, kept for correction, and nothing is stored.
TEST(NetworkDialog, ARefusedKeyIsTriedTwice) {
  struct Case {
    const char* key;
    const char* outcome;
  };
  for (const Case& c : {Case{kOnceRefused, "Next"}, Case{kRefused, "Error"}}) {
    SCOPED_TRACE(c.key);
    PowerlineRig device;
    TSetup& state = device.State();
    state.DakEntry = c.key;
    const StepRun run = device.Run("hql_pw2_a_dak_setup", {"Next", "Error"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    const std::string line = std::string("plc dak add ") + c.key;
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{line, line, "exit"}));
    EXPECT_TRUE(WaitedInOrder(run.waits, {100, 20000}));
    EXPECT_TRUE(device.Logged("Second try.."));
    const bool taken = std::string(c.outcome) == "Next";
    EXPECT_EQ(state.DakEntry, c.key);
    EXPECT_EQ(state.PowerlineDaks.size(), taken ? 1u : 0u);
    EXPECT_EQ(StoredKeys(device).size(), taken ? 1u : 0u);
    EXPECT_EQ(state.DakErrors,
              taken ? std::vector<std::string>{} : std::vector<std::string>{c.key});
  }
}

// A key that is registered already, or not one the key page makes, never reaches the console;
// a session dropped on the key counts it refused.
TEST(NetworkDialog, AKeyThatCannotBeAddedGoesBackToTheAddPage) {
  for (const std::string& key :
       {std::string(kStored[1]), std::string("bbbb-cccc-dddd-eeee"), std::string("ABCD-EFGH-IJKL"),
        std::string("ABCD-EFGH-IJKL-MN\nP")}) {
    SCOPED_TRACE(key);
    PowerlineRig device;
    device.State().PowerlineDaks = kStored;
    device.State().DakEntry = key;
    EXPECT_EQ(device.Run("hql_pw2_a_dak_setup", {"Next", "Error"}).outcome,
              std::optional<std::string>("Error"));
    EXPECT_EQ(device.console->SessionCount(), 0u);
    EXPECT_EQ(device.State().PowerlineDaks, kStored);
  }

  devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
  for (auto& rule : profile.commands)
    if (rule.command == std::string("plc dak add ") + kTaken) rule.dropOnCall = 1;
  PowerlineRig dropped(std::move(profile));
  dropped.State().DakEntry = kTaken;
  EXPECT_EQ(dropped.Run("hql_pw2_a_dak_setup", {"Next", "Error"}).outcome,
            std::optional<std::string>("Error"));
  EXPECT_TRUE(dropped.State().PowerlineDaks.empty());
  EXPECT_EQ(dropped.State().DakEntry, kTaken);
}

// Whether the part is on: its status answer, and a router that answers neither login counts it
// off.
TEST(NetworkDialog, TheOnOffCheck) {
  struct Case {
    const char* plc;
    const char* outcome;
    uint8_t mode;
  };
  for (const Case& c : {Case{"on", "ON", 1}, Case{"off", "OFF", 2}}) {
    SCOPED_TRACE(c.plc);
    PowerlineRig device(WithVariable("plc", c.plc));
    device.State().HpavMode = 0;
    device.State().PowerlineCheck = 2;
    EXPECT_EQ(device.Run("hql_pw2_a_check_onoff", {"ON", "OFF"}).outcome,
              std::optional<std::string>(c.outcome));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc status", "exit"}));
    EXPECT_EQ(device.State().HpavMode, c.mode);
    EXPECT_EQ(device.State().PowerlineCheck, 0);
  }
  PowerlineRig gone;
  gone.console->Stop();
  const StepRun run = gone.Run("hql_pw2_a_check_onoff", {"ON", "OFF"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("OFF"));
  EXPECT_EQ(gone.State().HpavMode, 2);
  EXPECT_TRUE(WaitedInOrder(run.waits, {1000}));
}

// With the scenario's outcomes a router that took nothing is neither reported set up nor
// switched off: the write names the page that says it did not answer, a value the dialog would
// refuse goes back to the dialog, and the on/off check tells a silent router from an off part,
// its mode left as it was.
TEST(NetworkDialog, ARouterThatTookNothingIsNeitherSetUpNorSwitchedOff) {
  const std::vector<std::string> write = {"Off", "Next", "Error", "DeviceNotResponse"};
  const struct {
    const char* name;
    uint8_t mode;
    std::string nmk;
    bool gone;
    bool dropAtPassword;
    const char* outcome;
  } cases[] = {
      {"Gone", 0, "Kvartira-7731", true, false, "DeviceNotResponse"},
      {"GoneWhenSwitchingOff", 2, "", true, false, "DeviceNotResponse"},
      {"DroppedAtThePassword", 0, "Kvartira-7731", false, true, "DeviceNotResponse"},
      {"RefusedPassword", 0, "short", false, false, "Error"},
      {"Written", 0, "Kvartira-7731", false, false, "Next"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
    if (c.dropAtPassword)
      for (auto& rule : profile.commands)
        if (rule.command.rfind("plc nmk set", 0) == 0) rule.dropOnCall = 1;
    PowerlineRig device(std::move(profile));
    if (c.gone) device.console->Stop();
    device.State().HpavMode = c.mode;
    device.State().Nmk = c.nmk;
    device.State().PowerlineDaks = {kTaken};
    EXPECT_EQ(device.Run("hql_pw2_a_set_nmk", write).outcome,
              std::optional<std::string>(c.outcome));
  }

  PowerlineRig gone;
  gone.console->Stop();
  gone.State().HpavMode = 0;
  EXPECT_EQ(gone.Run("hql_pw2_a_check_onoff", {"ON", "OFF", "DeviceNotResponse"}).outcome,
            std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(gone.State().HpavMode, 0);
}

// The dialog's Refresh reads the router's adapters again over its console and lists them; a
// router that does not answer leaves the list as it was.
TEST(NetworkDialog, RefreshListsTheAdaptersAgain) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    PowerlineRig device;
    StepServices& services = device.rig.Services();
    services.familyStores.Keep("powerline", CreatePowerlineStores(services));
    device.State().PowerlineFound = {"00:11:22:33:44:99"};
    const StepRun run = device.Run("hql_pw2_main_form", {"NEXT", "_AddDAK"});
    auto* page = dynamic_cast<THQL_PW2_MAIN_FORM*>(run.step);
    ASSERT_NE(page, nullptr) << run.error;
    TfmHQL_PW2_MAIN_FORM& form = page->Form();
    ASSERT_EQ(form.lbMAC->count(), 1);
    if (!answers) device.console->Stop();
    form.sbRefresh->click();
    const std::vector<std::string> listed =
        answers ? kTwo : std::vector<std::string>{"00:11:22:33:44:99"};
    EXPECT_EQ(device.State().PowerlineFound, listed);
    ASSERT_EQ(form.lbMAC->count(), static_cast<int>(listed.size()));
    EXPECT_EQ(form.lbMAC->item(0)->text().toStdString(), listed[0]);
    if (answers) {
      EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc disp", "exit"}));
    }
  }
}

// In service mode none of them touches the console or names an outcome.
TEST(NetworkDialog, ServiceModeSendsNothing) {
  for (const char* type :
       {"hql_pw2_a_init", "hql_pw2_a_set_nmk", "hql_pw2_a_dak_setup", "hql_pw2_a_check_onoff"}) {
    SCOPED_TRACE(type);
    PowerlineRig device;
    device.State().ServiceMode = true;
    device.State().Nmk = "Kvartira-7731";
    device.State().DakEntry = kTaken;
    const StepRun run = device.Run(type, {"Next", "Off", "Error", "ON", "OFF"});
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(device.console->SessionCount(), 0u);
  }
}

}  // namespace
