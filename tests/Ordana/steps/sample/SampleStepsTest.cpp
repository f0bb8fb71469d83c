// The sample family through the factory, the way a family's test runs its steps: each by its type
// name, against the sample router of data/ on 127.0.0.1 (the real Kestrum.so for the action over
// Kestrum), the lines of the step's own session and its outcome checked; the page offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/sample/SampleSteps.h"
#include "tests/Ordana/steps/sample/TStepSampleSsid.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

// The types the sample's classes stand in for (SampleSteps.cpp).
constexpr const char* kDecision = "vog_sip_is_need_dial_ldi";
constexpr const char* kSetSsid = "pfa_setup";
constexpr const char* kSave = "pfa_prepare";
constexpr const char* kPage = "pfs_rules_list";

// The sample router of data/ with the case's change to its console, the sample family in place.
struct SampleRig : OwnModelRig {
  explicit SampleRig(devsim::DeviceProfile profile)
      : OwnModelRig("sample", "SR-10", std::move(profile), {.kestrum = true}) {
    rig.UseStandIns(kSampleSteps);
  }
  SampleRig() : SampleRig(Profile()) {}

  static devsim::DeviceProfile Profile() {
    return devsim::DeviceProfile::Parse(FamilyFile("sample", "SR-10.profile"));
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : rig.Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The step's own lines up to the last one expected, without the line the session over Kestrum
  // sends itself when it leaves a device within a second of the login.
  std::vector<std::string> StepLines(const std::string& last) const {
    std::vector<std::string> lines = LinesUpTo(last);
    std::erase(lines, "blank command");
    return lines;
  }
};

// The profile's rule for a command ("wlan ssid" for the prefix rule [command wlan ssid *]).
devsim::CommandRule& Rule(devsim::DeviceProfile& profile, const std::string& command) {
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command || (rule.prefix && rule.command == command + " ")) return rule;
  throw std::invalid_argument("no rule " + command + " in SR-10.profile");
}

// ---- The decision ----

TEST(SampleDecision, AChosenNameNeedsNoPage) {
  for (const auto& [ssid, outcome] : {std::pair{"", "AskSsid"}, std::pair{"home", "Next"}}) {
    SampleRig device;
    device.State().WlanSsid = ssid;
    EXPECT_EQ(device.Run(kDecision, {"AskSsid", "Next"}).outcome,
              std::optional<std::string>(outcome))
        << ssid;
    EXPECT_EQ(device.console->SessionCount(), 0u) << "a decision never opens a session";
  }
}

// ---- The action over Kestrum ----

struct SetSsidCase {
  const char* name;
  void (*change)(devsim::DeviceProfile&);
  const char* outcome;
  std::vector<std::string> lines;  // after the login, up to the last one
};

void PrintTo(const SetSsidCase& c, std::ostream* out) { *out << c.name; }

class SampleSetSsid : public ::testing::TestWithParam<SetSsidCase> {};

TEST_P(SampleSetSsid, SendsTheModelsLinesAndDecidesFromTheReadBack) {
  const SetSsidCase& c = GetParam();
  devsim::DeviceProfile profile = SampleRig::Profile();
  c.change(profile);
  SampleRig device(std::move(profile));
  device.State().WlanSsid = "home";
  const StepRun run = device.Run(kSetSsid, {"Next", "NotTaken", "DeviceNotResponse"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(device.StepLines(c.lines.back()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SampleSetSsid,
    ::testing::Values(SetSsidCase{"Taken",
                                  [](devsim::DeviceProfile&) {},
                                  "Next",
                                  {"wlan ssid home", "wlan show ssid", "sys quit"}},
                      // The device answers but keeps its old name.
                      SetSsidCase{
                          "Kept",
                          [](devsim::DeviceProfile& p) { Rule(p, "wlan ssid").capture = ""; },
                          "NotTaken",
                          {"wlan ssid home", "wlan show ssid", "sys quit"}},
                      // A name that only begins like the one sent is not it.
                      SetSsidCase{"Longer",
                                  [](devsim::DeviceProfile& p) {
                                    Rule(p, "wlan show ssid").reply = "SSID: home2";
                                  },
                                  "NotTaken",
                                  {"wlan ssid home", "wlan show ssid", "sys quit"}},
                      // The device hangs up on the name: the list stops there.
                      SetSsidCase{"HangsUp",
                                  [](devsim::DeviceProfile& p) {
                                    Rule(p, "wlan ssid").action = devsim::CommandAction::Drop;
                                  },
                                  "DeviceNotResponse",
                                  {"wlan ssid home"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name with a line break would send a second command: refused before any session opens.
TEST(SampleSetSsidInput, ANameWithAControlCharacterReachesNoDevice) {
  SampleRig device;
  device.State().WlanSsid = "home\rsys reboot";
  const StepRun run = device.Run(kSetSsid, {"Next", "NotTaken", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(device.console->SessionCount(), 0u);
  EXPECT_TRUE(device.Logged("holds a control character")) << "the reason is logged";
}

TEST(SampleSetSsidInput, AGoneDeviceIsNotResponding) {
  SampleRig device;
  device.State().WlanSsid = "home";
  device.console->Stop();
  EXPECT_EQ(device.Run(kSetSsid, {"Next", "NotTaken", "DeviceNotResponse"}).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// ---- The action over the blocking session ----

struct SaveCase {
  const char* name;
  const char* applyReply;
  const char* saveReply;
  const char* outcome;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SampleSave : public ::testing::TestWithParam<SaveCase> {};

// Each line by its policy: a failed apply is let go, a failed save ends the list; the device is
// left by its exit command either way.
TEST_P(SampleSave, EachLineByItsPolicy) {
  const SaveCase& c = GetParam();
  devsim::DeviceProfile profile = SampleRig::Profile();
  Rule(profile, "wlan apply").reply = c.applyReply;
  Rule(profile, "config save").reply = c.saveReply;
  SampleRig device(std::move(profile));
  const StepRun run = device.Run(kSave, {"Next", "SaveError", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(device.StepLines("sys quit"),
            (std::vector<std::string>{"wlan apply", "config save", "sys quit"}));
}

INSTANTIATE_TEST_SUITE_P(Replies, SampleSave,
                         ::testing::Values(SaveCase{"Saves", "OK", "Saved", "Next"},
                                           SaveCase{"ApplyFails", "Error: busy", "Saved", "Next"},
                                           SaveCase{"SaveFails", "OK", "Error: flash",
                                                    "SaveError"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SampleSaveFaults, AGoneDeviceIsNotResponding) {
  SampleRig device;
  device.console->Stop();
  EXPECT_EQ(device.Run(kSave, {"Next", "SaveError", "DeviceNotResponse"}).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// ---- The page ----

TEST(SamplePage, ShowsTheStateAndWritesTheEditsBack) {
  SampleRig device;
  device.State().WlanSsid = "home";
  device.State().SaveWlanFile = true;
  auto* page = dynamic_cast<TStepSampleSsid*>(device.Run(kPage, {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->edSsid->text(), "home");
  EXPECT_EQ(page->edSsid->maxLength(), 32);
  EXPECT_TRUE(page->cbSaveFile->isChecked());

  page->edSsid->setText("  guest  ");
  page->cbSaveFile->setChecked(false);
  bool proceed = true;
  page->Apply(nullptr, proceed);
  EXPECT_TRUE(proceed);
  EXPECT_EQ(device.State().WlanSsid, "guest");
  EXPECT_FALSE(device.State().SaveWlanFile);
}

}  // namespace
