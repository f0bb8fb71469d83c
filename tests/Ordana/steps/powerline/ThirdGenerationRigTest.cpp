// The third generation's actions through the factory against the sample VRX718S EE's simulated
// console over the real Kestrum.so: the password read, the mode write and the two key writes,
// each checked by the lines of its own session, its waits, its outcome and the marks it leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/powerline/PowerlineRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

const std::vector<std::string> kReadOutcomes = {"DeviceNotResponse", "Secured", "Opend"};
const std::vector<std::string> kModeOutcomes = {"DeviceNotResponse", "On", "Off"};
const std::vector<std::string> kWriteOutcomes = {"DeviceNotResponse", "Next"};
const std::string kTaken = "ABCD-EFGH-IJKL-MNOP";
const std::string kOnce = "QRST-UVWX-YZAB-CDEF";
const std::string kNever = "ZZZZ-ZZZZ-ZZZZ-ZZZZ";

std::vector<bool> Marks(const TSetup& state) {
  std::vector<bool> marks;
  for (const auto& record : state.DakList) marks.push_back(record->Present);
  return marks;
}

std::vector<std::string> Keys(const TSetup& state) {
  std::vector<std::string> keys;
  for (const auto& record : state.DakList) keys.push_back(record->Key);
  return keys;
}

TEST(ThirdGeneration, ReadsThePasswordAndNamesTheMode) {
  struct Case {
    const char* nmk;
    const char* outcome;
    uint8_t mode;
  };
  for (const Case& c :
       std::vector<Case>{{"HomePlugAV", "Opend", 1}, {"Kvartira-7731", "Secured", 0}}) {
    SCOPED_TRACE(c.nmk);
    PowerlineRig device(WithVariable("nmk", c.nmk));
    device.State().PowerlineCheck = 2;
    device.State().HpavMode = 2;
    const StepRun run = device.Run("hql_pw3_a_read_nmk", kReadOutcomes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc nmk get", "exit"}));
    const TSetup& state = device.State();
    EXPECT_EQ(state.Nmk, c.nmk);
    EXPECT_EQ(state.PrevNmk, c.nmk);
    EXPECT_EQ(state.HpavMode, c.mode);
    EXPECT_EQ(state.PowerlineCheck, 0);
    EXPECT_FALSE(device.Logged("Kvartira-7731"));
  }
}

// A query whose session drops is no answer, and the password the state held stays; a device
// that is gone is tried again after five seconds.
TEST(ThirdGeneration, AnUnansweredQueryKeepsThePassword) {
  devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc nmk get") rule.dropOnCall = 1;
  PowerlineRig dropped(std::move(profile));
  dropped.State().Nmk = "Kvartira-7731";
  EXPECT_EQ(dropped.Run("hql_pw3_a_read_nmk", kReadOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(dropped.State().Nmk, "Kvartira-7731");
  EXPECT_EQ(dropped.State().HpavMode, 0);

  PowerlineRig gone;
  gone.console->Stop();
  const StepRun run = gone.Run("hql_pw3_a_read_nmk", kReadOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_TRUE(WaitedInOrder(run.waits, {5000}));
}

// Each mode's lines, outcome and what stays behind; the open network takes the default password
// whatever was typed; a mode out of range ends the step without a line.
TEST(ThirdGeneration, TheModeWrite) {
  struct Case {
    uint8_t mode;
    std::vector<std::string> lines;
    std::optional<std::string> outcome;
    const char* stored;  // the registry's password afterwards, nullptr: none written
    bool open;
  };
  for (const Case& c : std::vector<Case>{
           {0,
            {"plc switch on", "plc nmk set Kvartira-7731", "plc nmk save", "exit"},
            "On",
            "Kvartira-7731",
            false},
           {1,
            {"plc switch on", "plc nmk set HomePlugAV", "plc nmk save", "exit"},
            "On",
            "HomePlugAV",
            true},
           {2, {"plc switch off", "exit"}, "Off", nullptr, false},
           {3, {}, std::nullopt, nullptr, false},
       }) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PowerlineRig device;
    TSetup& state = device.State();
    state.HpavMode = c.mode;
    state.Nmk = "Kvartira-7731";
    const StepRun run = device.Run("hql_pw3_a_set_mode", kModeOutcomes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, c.outcome);
    if (c.lines.empty()) {
      EXPECT_EQ(device.console->SessionCount(), 0u);
    } else {
      EXPECT_EQ(device.Lines(), c.lines);
    }
    std::string stored = "none";
    RegReadPowerlineNmk(stored, "none", device.Registry());
    EXPECT_EQ(stored, c.stored ? c.stored : "none");
    EXPECT_EQ(state.HpavStatusOpen, c.open);
    if (c.mode == 2) {
      EXPECT_EQ(device.console->Variable("plc"), "off");
    }
    EXPECT_FALSE(device.Logged("Kvartira-7731"));
  }

  PowerlineRig gone;
  gone.State().Nmk = "Kvartira-7731";
  gone.console->Stop();
  EXPECT_EQ(gone.Run("hql_pw3_a_set_mode", kModeOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// A password the rule refuses, or one that cannot be one word of its line, sends nothing: the
// mode page comes back where the scenario has the way, else the failure outcome.
TEST(ThirdGeneration, TheModeWriteRefusesABadPasswordBeforeAnyLine) {
  for (const std::string nmk : {"homeplugAV", "Dom 4521", "Dom\r\nsys reboot", "short", ""}) {
    SCOPED_TRACE(nmk);
    PowerlineRig device;
    device.State().Nmk = nmk;
    std::vector<std::string> outcomes = kModeOutcomes;
    outcomes.push_back("Error");
    EXPECT_EQ(device.Run("hql_pw3_a_set_mode", outcomes).outcome,
              std::optional<std::string>("Error"));
    EXPECT_EQ(device.console->SessionCount(), 0u);
    EXPECT_TRUE(device.Logged("cannot be sent"));
  }
  PowerlineRig own;
  own.State().Nmk = "Dom 4521";
  EXPECT_EQ(own.Run("hql_pw3_a_set_mode", kModeOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// The stored keys are written in order, a refused one once more after 20 s, and each is marked;
// the retry sends only the keys not taken, and with none left it sends no key.
TEST(ThirdGeneration, TheKeyWritesMarkEachKey) {
  PowerlineRig device;
  TSetup& state = device.State();
  RegWritePowerlineDaks({kTaken, kOnce, kNever}, device.Registry());
  const StepRun run = device.Run("hql_pw3_a_save_dak_list", kWriteOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(),
            (std::vector<std::string>{"plc dak add " + kTaken, "plc dak add " + kOnce,
                                      "plc dak add " + kOnce, "plc dak add " + kNever,
                                      "plc dak add " + kNever, "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {20000, 20000}));
  EXPECT_EQ(Keys(state), (std::vector<std::string>{kTaken, kOnce, kNever}));
  EXPECT_EQ(state.PowerlineDaks, Keys(state));
  EXPECT_EQ(Marks(state), (std::vector<bool>{true, true, false}));
  for (const std::string& key : {kTaken, kOnce, kNever}) EXPECT_FALSE(device.Logged(key)) << key;

  device.console->Journal().Clear();
  const StepRun again = device.Run("hql_pw3_a_save_dak_list2", kWriteOutcomes);
  EXPECT_EQ(again.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(),
            (std::vector<std::string>{"plc dak add " + kNever, "plc dak add " + kNever, "exit"}));
  EXPECT_EQ(Marks(state), (std::vector<bool>{true, true, false}));

  state.DakList.back()->Present = true;
  device.console->Journal().Clear();
  EXPECT_EQ(device.Run("hql_pw3_a_save_dak_list2", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(), std::vector<std::string>{"exit"});
  EXPECT_TRUE(device.Logged("nothing sent"));
}

// A stored key that is no device key is not sent and counts as not taken; the keys after
// it still go. A session dropped on a key leaves that key and the ones after it not taken.
TEST(ThirdGeneration, ALostOrBadKeyCountsAsNotTaken) {
  PowerlineRig bad;
  RegWritePowerlineDaks({"BAD KEY", kTaken, "ABCD;EFGH-IJKL-MNOP"}, bad.Registry());
  EXPECT_EQ(bad.Run("hql_pw3_a_save_dak_list", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(bad.Lines(), (std::vector<std::string>{"plc dak add " + kTaken, "exit"}));
  EXPECT_EQ(Marks(bad.State()), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(bad.Logged("cannot be sent"));

  devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc dak add " + kTaken) rule.dropOnCall = 1;
  PowerlineRig dropped(std::move(profile));
  RegWritePowerlineDaks({kOnce, kTaken, kNever}, dropped.Registry());
  EXPECT_EQ(dropped.Run("hql_pw3_a_save_dak_list", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(Marks(dropped.State()), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(dropped.Logged("went unanswered"));

  PowerlineRig gone;
  RegWritePowerlineDaks({kTaken}, gone.Registry());
  gone.console->Stop();
  EXPECT_EQ(gone.Run("hql_pw3_a_save_dak_list", kWriteOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// A stop of any kind that comes while a key's line is answered ends the write there, though the
// keys follow each other without a wait: the next key is neither sent nor waited for (a second
// try's 20 s would hold a closing program), and counts as not taken.
TEST(ThirdGeneration, AStopWhileAKeyIsSentEndsTheWriteAtOnce) {
  for (const StopKind kind : {StopKind::Cancel, StopKind::End, StopKind::Exit}) {
    SCOPED_TRACE(StopName(kind));
    PowerlineRig device;
    TSetup& state = device.State();
    RegWritePowerlineDaks({kTaken, kOnce}, device.Registry());
    StepServices& services = device.rig.Services();
    const auto log = services.writeLog;
    services.writeLog = [&](const std::string& text) {
      log(text);
      if (device.console->Journal().Received().find("plc dak add") != std::string::npos)
        RaiseStop(state, services, kind);
    };
    const StepRun run = device.Run("hql_pw3_a_save_dak_list", kWriteOutcomes);
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc dak add " + kTaken, "exit"}));
    EXPECT_FALSE(WaitedInOrder(run.waits, {20000}));
    EXPECT_EQ(Marks(state), (std::vector<bool>{true, false}));
    EXPECT_EQ(state.DakErrors, std::vector<std::string>{kOnce});
    EXPECT_TRUE(device.Logged("Stopped"));
  }
}

// The second registration names the keys the router still did not take, for the result page;
// one whose every key line went unanswered registered nothing and says the router did not answer.
TEST(ThirdGeneration, TheSecondRegistrationTellsWhatTheRouterDidNotTake) {
  PowerlineRig device;
  TSetup& state = device.State();
  RegWritePowerlineDaks({kTaken, kNever}, device.Registry());
  ASSERT_EQ(device.Run("hql_pw3_a_save_dak_list", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(device.Run("hql_pw3_a_save_dak_list2", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(state.DakErrors, std::vector<std::string>{kNever});

  // The router hangs up on the key's third line, the first of the second registration.
  devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc dak add " + kNever) rule.dropOnCall = 3;
  PowerlineRig silent(std::move(profile));
  RegWritePowerlineDaks({kTaken, kNever}, silent.Registry());
  ASSERT_EQ(silent.Run("hql_pw3_a_save_dak_list", kWriteOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(silent.Run("hql_pw3_a_save_dak_list2", kWriteOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// In service mode no action touches the console or names an outcome.
TEST(ThirdGeneration, ServiceModeSendsNothing) {
  for (const char* type : {"hql_pw3_a_read_nmk", "hql_pw3_a_set_mode", "hql_pw3_a_save_dak_list",
                           "hql_pw3_a_save_dak_list2"}) {
    SCOPED_TRACE(type);
    PowerlineRig device;
    RegWritePowerlineDaks({kTaken}, device.Registry());
    device.State().ServiceMode = true;
    device.State().Nmk = "Kvartira-7731";
    const StepRun run = device.Run(type, {"DeviceNotResponse", "Secured", "Opend", "On", "Next"});
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(device.console->SessionCount(), 0u);
  }
}

}  // namespace
