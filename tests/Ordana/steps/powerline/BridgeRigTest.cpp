// The powerline bridge's steps through the factory against the sample bridge PLA-200 of data/:
// the restart's lines and wait, the check of the typed keys, the key write over the real
// Kestrum.so (upper-cased keys, nothing sent for a value the bridge rule refuses, the keys kept
// out of the log), and the key page's list.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/TPW_ListDAK.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kBridge = "PLA-200";

struct BridgeRig : OwnModelRig {
  explicit BridgeRig(devsim::DeviceProfile profile = ModelProfile(kBridge))
      : OwnModelRig(SampleModel{kBridge}, std::move(profile),
                    {.kestrum = true, .programLog = true}) {
    rig.Services().familyStores.Keep(PowerlineStores::kFamily,
                                     CreatePowerlineStores(rig.Services()));
  }
  std::string Received() const { return console->Journal().Received(); }
};

struct CheckCase {
  const char* name;
  bool loginFails;
  std::vector<std::string> lines;
};
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class BridgeCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BridgeCheck, RestartsThePowerlineAndNamesNext) {
  const CheckCase& c = GetParam();
  BridgeRig bridge;
  if (c.loginFails) bridge.device.Password = "not-the-password";
  bridge.State().PowerlineCheck = 2;
  const StepRun run = bridge.Run("pw_a_check", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << run.error;
  EXPECT_EQ(bridge.State().PowerlineCheck, 0);
  if (c.loginFails) {
    EXPECT_EQ(bridge.Received().find("plc"), std::string::npos) << bridge.Received();
    return;
  }
  EXPECT_EQ(bridge.LinesUpTo("exit"), c.lines);
  EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 5000), run.waits.end());
}

INSTANTIATE_TEST_SUITE_P(Logins, BridgeCheck,
                         ::testing::Values(CheckCase{"LoggedIn",
                                                     false,
                                                     {"plc switch off", "plc switch on", "plc disp",
                                                      "exit"}},
                                           CheckCase{"LoginRefused", true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCheckCase {
  const char* name;
  std::string nmk;
  std::vector<std::string> daks;
  std::string outcome;
  int16_t check;
};
void PrintTo(const KeyCheckCase& c, std::ostream* out) { *out << c.name; }

class BridgeKeyCheck : public ::testing::TestWithParam<KeyCheckCase> {};

TEST_P(BridgeKeyCheck, NamesNextOrErrorWithWhatBrokeTheRule) {
  const KeyCheckCase& c = GetParam();
  StepRig rig;
  rig.Setup().Nmk = c.nmk;
  rig.Setup().PowerlineDaks = c.daks;
  const StepRun run = rig.Run("pw_a_check_dak", {"Next", "Error"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << run.error;
  EXPECT_EQ(rig.Setup().PowerlineCheck, c.check);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BridgeKeyCheck,
    // No line can carry an empty network password: the page gets it back with its note.
    ::testing::Values(KeyCheckCase{"EmptyPassword", "", {"ab12-cd34-ef56-gh78"}, "Error", 2},
                      KeyCheckCase{"ValidKeys", "Dom-4521", {"ab12-cd34-ef56-gh78"}, "Next", 0},
                      KeyCheckCase{"PasswordFirst", "a#b", {"bad"}, "Error", 2},
                      KeyCheckCase{"BlankInPassword", "Dom 4521", {}, "Error", 2},
                      KeyCheckCase{
                          "SecondKey", "Dom-4521", {"ab12-cd34-ef56-gh78", "ab12"}, "Error", 1},
                      // The routers' generations' 8 to 64 characters, and never the default
                      // password of every HomePlug AV device (in any case).
                      KeyCheckCase{"TwoCharacters", "ab", {}, "Error", 2},
                      KeyCheckCase{"SevenCharacters", "Dom-452", {}, "Error", 2},
                      KeyCheckCase{"SixtyFiveCharacters", std::string(65, 'k'), {}, "Error", 2},
                      KeyCheckCase{"SixtyFourCharacters", std::string(64, 'k'), {}, "Next", 0},
                      KeyCheckCase{"DefaultPassword", "HomePlugAV", {}, "Error", 3},
                      KeyCheckCase{"DefaultPasswordLowerCase", "homeplugav", {}, "Error", 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetupCase {
  const char* name;
  std::string nmk;
  std::vector<std::string> daks;
  bool loginFails;
  std::vector<std::string> lines;  // empty: nothing reaches the bridge's console
  const char* success;             // the usage report's result
};
void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.name; }

class BridgeSetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(BridgeSetup, WritesTheKeysOnlyWhenEachPassesTheRule) {
  const SetupCase& c = GetParam();
  BridgeRig bridge;
  if (c.loginFails) bridge.device.Password = "not-the-password";
  bridge.State().Nmk = c.nmk;
  bridge.State().PowerlineDaks = c.daks;
  const StepRun run = bridge.Run("pw_a_setup", {"OK"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << run.error;
  if (c.lines.empty()) {
    EXPECT_EQ(bridge.Received().find("plc"), std::string::npos) << bridge.Received();
  } else {
    std::vector<std::string> lines = bridge.LinesUpTo("exit");
    std::erase(lines, "sys atsh");
    std::erase(lines, "blank command");  // the session over Kestrum's own
    EXPECT_EQ(lines, c.lines);
  }
  if (c.loginFails) {  // the second round two seconds after the first
    EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 2000), run.waits.end());
  }
  QFile report(bridge.rig.ProgramDir() + "stat.xml");
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const std::string xml = report.readAll().toStdString();
  EXPECT_NE(xml.find(std::string("<MasterSuccess>") + c.success + "<"), std::string::npos) << xml;
  const std::string log = bridge.LogText();
  for (const std::string& dak : c.daks) {
    std::string upper = dak;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(log.find(upper), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BridgeSetup,
    ::testing::Values(
        SetupCase{
            "TwoKeys",
            "Dom-4521",
            {"ab12-cd34-ef56-gh78", "QRST-UVWX-YZAB-CDEF"},
            false,
            {"plc setnmk Dom-4521 AB12-CD34-EF56-GH78", "plc setnmk Dom-4521 QRST-UVWX-YZAB-CDEF",
             "plc confignmk Dom-4521", "plc confignmk save", "exit"},
            "1"},
        SetupCase{"NoKey",
                  "Dom-4521",
                  {},
                  false,
                  {"plc confignmk Dom-4521", "plc confignmk save", "exit"},
                  "1"},
        SetupCase{"BlankInPassword", "Dom 4521", {"ab12-cd34-ef56-gh78"}, false, {}, "0"},
        SetupCase{"EmptyPassword", "", {"ab12-cd34-ef56-gh78"}, false, {}, "0"},
        SetupCase{"TwoCharacterPassword", "ab", {"ab12-cd34-ef56-gh78"}, false, {}, "0"},
        SetupCase{"DefaultPassword", "HomePlugAV", {"ab12-cd34-ef56-gh78"}, false, {}, "0"},
        SetupCase{"ControlInKey", "Dom-4521", {"ab12-cd34-ef56-gh78\r\nsys"}, false, {}, "0"},
        SetupCase{"LoginRefused", "Dom-4521", {"ab12-cd34-ef56-gh78"}, true, {}, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bridge hangs up on the second key line: the write ends without the password lines, and
// the step still names OK, soon.
TEST(BridgeSteps, ASessionDroppedMidKeysEndsTheWrite) {
  devsim::DeviceProfile profile = ModelProfile(kBridge);
  devsim::CommandRule drop;
  drop.command = "plc setnmk Dom-4521 QRST-UVWX-YZAB-CDEF";
  drop.action = devsim::CommandAction::Drop;
  profile.commands.insert(profile.commands.begin(), drop);
  BridgeRig bridge(std::move(profile));
  bridge.State().Nmk = "Dom-4521";
  bridge.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP", "QRST-UVWX-YZAB-CDEF"};
  const StepRun run = bridge.Run("pw_a_setup", {"OK"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << run.error;
  const std::string received = bridge.Received();
  EXPECT_NE(received.find("plc setnmk Dom-4521 QRST-UVWX-YZAB-CDEF"), std::string::npos);
  EXPECT_EQ(received.find("plc confignmk Dom-4521"), std::string::npos) << received;
  EXPECT_NE(bridge.LogText().find("The bridge did not take every powerline key line"),
            std::string::npos)
      << bridge.LogText();
}

// With the scenario's outcomes a write that did not reach the bridge whole is never "OK": a
// value the bridge rule refuses goes back to the key page with the page's message, a bridge that
// refused the login or dropped the session leads to the page that says it did not answer.
TEST(BridgeSteps, AWriteThatDidNotReachTheBridgeIsNoSuccess) {
  const std::vector<std::string> outcomes = {"OK", "Error", "DeviceNotResponse"};
  const struct {
    const char* name;
    std::string nmk;
    std::vector<std::string> daks;
    bool loginFails;
    const char* dropAt;  // the line the bridge hangs up on
    const char* outcome;
    int16_t check;  // the key page's message afterwards
  } cases[] = {
      {"Written", "Dom-4521", {"ab12-cd34-ef56-gh78"}, false, nullptr, "OK", 0},
      {"LoginRefused", "Dom-4521", {"ab12-cd34-ef56-gh78"}, true, nullptr, "DeviceNotResponse", 0},
      {"DroppedAtThePassword",
       "Dom-4521",
       {},
       false,
       "plc confignmk Dom-4521",
       "DeviceNotResponse",
       0},
      {"BlankInPassword", "Dom 4521", {"ab12-cd34-ef56-gh78"}, false, nullptr, "Error", 2},
      {"ControlInKey", "Dom-4521", {"ab12-cd34-ef56-gh78\r\nsys"}, false, nullptr, "Error", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    devsim::DeviceProfile profile = ModelProfile(kBridge);
    if (c.dropAt) {
      devsim::CommandRule drop;
      drop.command = c.dropAt;
      drop.action = devsim::CommandAction::Drop;
      profile.commands.insert(profile.commands.begin(), drop);
    }
    BridgeRig bridge(std::move(profile));
    if (c.loginFails) bridge.device.Password = "not-the-password";
    bridge.State().Nmk = c.nmk;
    bridge.State().PowerlineDaks = c.daks;
    bridge.State().PowerlineCheck = 0;
    const StepRun run = bridge.Run("pw_a_setup", outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << run.error;
    EXPECT_EQ(bridge.State().PowerlineCheck, c.check);
  }
}

TEST(BridgeSteps, SendNothingInServiceMode) {
  for (const char* type : {"pw_a_check", "pw_a_setup"}) {
    BridgeRig bridge;
    bridge.State().ServiceMode = true;
    bridge.State().Nmk = "Dom-4521";
    bridge.Run(type, {"Next", "OK"});
    EXPECT_EQ(bridge.Received(), "") << type;
  }
}

TEST(BridgeKeyPage, AddsValidNewKeysAndKeepsTheListOnLeaving) {
  BridgeRig bridge;
  bridge.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
  const StepRun run = bridge.Run("pw_listdak", {"NEXT"});
  auto* page = dynamic_cast<TPW_ListDAK*>(run.step);
  ASSERT_NE(page, nullptr) << run.error;
  const auto type = [&](std::vector<QString> groups) {
    for (int i = 0; i < 4; ++i) page->edDAK[i]->setText(groups[i]);
  };
  type({"ABCD", "EFGH", "IJKL", "MNOP"});  // already listed: nothing changes, the edits keep it
  page->AddKey();
  EXPECT_EQ(page->lbDAK_LIST->count(), 1);
  EXPECT_EQ(page->edDAK[0]->text(), "ABCD");
  type({"ab#d", "EFGH", "IJKL", "MNOP"});  // refused on the live page: the edits keep it
  page->AddKey();
  EXPECT_EQ(page->lbDAK_LIST->count(), 1);
  EXPECT_EQ(page->edDAK[0]->text(), "ab#d");
  type({"qrst", "uvwx", "yzab", "cdef"});  // left in the edits: added on leaving
  page->edNMK->setText("Dom-4521");
  bool proceed = true;
  page->Apply(nullptr, proceed);
  const std::vector<std::string> keys = {"ABCD-EFGH-IJKL-MNOP", "qrst-uvwx-yzab-cdef"};
  EXPECT_EQ(bridge.State().PowerlineDaks, keys);
  ASSERT_EQ(bridge.State().DakList.size(), 2u);
  EXPECT_EQ(bridge.State().DakList[1]->Key, keys[1]);
  EXPECT_EQ(bridge.State().Nmk, "Dom-4521");
  bridge.State().Nmk.clear();
  EXPECT_TRUE(bridge.rig.Services().familyStores.Of<PowerlineStores>().XmlPw.Load());
  EXPECT_EQ(bridge.State().Nmk, "Dom-4521");
}

// Back from the check with the default password: the page says in red that it protects no
// network, naming the field by its caption and only the way this page offers (a password of one's
// own: it has no open network to choose), the password typed kept; back with a short one, what a
// password may be.
TEST(BridgeKeyPage, SaysWhyTheCheckRefusedThePassword) {
  for (const auto& [check, note] :
       {std::pair{powerlinekeys::kDefaultNmk,
                  "«HomePlugAV» — общий пароль всех устройств HomePlug AV, он сеть не защищает: "
                  "введите в поле «<laNMK>» свой пароль."},
        std::pair{powerlinekeys::kBadNmk, "<NMK_DAK_ERR2>"}}) {
    BridgeRig bridge;
    bridge.rig.Services().languageText = [](const QString& key) { return "<" + key + ">"; };
    const char* typed = check == powerlinekeys::kDefaultNmk ? "homeplugav" : "ab";
    bridge.State().Nmk = typed;
    bridge.State().PowerlineCheck = check;
    const StepRun run = bridge.Run("pw_listdak", {"NEXT"});
    auto* page = dynamic_cast<TPW_ListDAK*>(run.step);
    ASSERT_NE(page, nullptr) << run.error;
    const NotePanels& notes = bridge.rig.Pages().Notes();
    ASSERT_TRUE(notes.NotePanel && !notes.NotePanel->isHidden());
    EXPECT_EQ(notes.NoteLabel->text().toStdString(), note);
    EXPECT_EQ(page->edNMK->text().toStdString(), typed) << "what was typed stays";
  }
}

// The page presets no password its own check refuses: the default one (in any case), which
// protects nothing, opens as an empty field; any other opens as it was.
TEST(BridgeKeyPage, OpensWithoutTheDefaultPassword) {
  for (const auto& [stored, shown] : {std::pair{"HomePlugAV", ""}, std::pair{"HOMEPLUGAV", ""},
                                      std::pair{"Dom-4521-net", "Dom-4521-net"}}) {
    SCOPED_TRACE(stored);
    BridgeRig bridge;
    bridge.State().Nmk = stored;
    bridge.State().PowerlineCheck = powerlinekeys::kKeysValid;
    const StepRun run = bridge.Run("pw_listdak", {"NEXT"});
    auto* page = dynamic_cast<TPW_ListDAK*>(run.step);
    ASSERT_NE(page, nullptr) << run.error;
    EXPECT_EQ(page->edNMK->text().toStdString(), shown);
  }
}

// A key listed already is the same key in either case: the set-up sends it in upper case, so a
// second one would only send that line again. The edits keep what was not added.
TEST(BridgeKeyPage, AKeyListedInAnotherCaseIsListedAlready) {
  struct Case {
    std::vector<QString> groups;
    bool added;
  };
  for (const Case& c : std::vector<Case>{
           {{"abcd", "efgh", "ijkl", "mnop"}, false},
           {{"AbCd", "eFgH", "IJKL", "mnop"}, false},
           {{"ABCD", "EFGH", "IJKL", "MNOQ"}, true},
           {{"abcd", "efgh", "ijkl", "mno1"}, true},
       }) {
    SCOPED_TRACE((c.groups[0] + c.groups[3]).toStdString());
    BridgeRig bridge;
    bridge.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
    const StepRun run = bridge.Run("pw_listdak", {"NEXT"});
    auto* page = dynamic_cast<TPW_ListDAK*>(run.step);
    ASSERT_NE(page, nullptr) << run.error;
    for (int i = 0; i < 4; ++i) page->edDAK[i]->setText(c.groups[i]);
    page->AddKey();
    EXPECT_EQ(page->lbDAK_LIST->count(), c.added ? 2 : 1);
    EXPECT_EQ(page->edDAK[0]->text(), c.added ? QString() : c.groups[0]);
  }
}

}  // namespace
