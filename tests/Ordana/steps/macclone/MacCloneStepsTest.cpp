// The WAN MAC clone steps against a simulated Ethernet router on loopback: the link and clone
// checks, the clone write, the MAC choice, the MAC page with its run-long form, and the MAC texts
// they compare.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/macclone/MacCloneStores.h"
#include "Ordana/steps/macclone/TS_WAN_MAC.h"
#include "Ordana/steps/macclone/TfmMAC.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/WanCloneAction.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/NodeGridRow.h"
#include "tests/Ordana/steps/macclone/MacCloneRig.h"

namespace {

const std::vector<std::string> kLinkOutcomes = {"DeviceNotPresent", "OFF", "ON", "ON_BUT_CLONE"};
const std::vector<std::string> kCheckOutcomes = {"DeviceNotPresent", "Menu2", "Menu3"};
const std::vector<std::string> kCloneOutcomes = {"Next", "DeviceNotPresent"};

// ---- MAC texts ----

TEST(MacTexts, SameMacComparesTheDigitsIgnoringCaseAndSeparators) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"00-1a-2b-3c-4d-5e", "001A2B3C4D5E", true},
      {"00:1A:2B:3C:4D:5E", "00-1a-2b-3c-4d-5e", true},
      {"000000000000", "00-00-00-00-00-00", true},
      {"00:00:00:00:00:00", "000000000000", true},
      {"00-1a-2b-3c-4d-5e", "001A2B3C4D5F", false},
      {"00-1a-2b-3c-4d", "001A2B3C4D5E", false},
      {"", "000000000000", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(macclone::SameMac(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(macclone::SameMac(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(MacTexts, TheDashedAndColonFormsTakeOnlyTwelveDigits) {
  const struct {
    const char* mac;
    const char* dashes;
    const char* colons;
  } cases[] = {
      {"001A2B3C4D5E", "00-1a-2b-3c-4d-5e", "00:1A:2B:3C:4D:5E"},
      {"00-1A-2b-3C-4D-5E", "00-1a-2b-3c-4d-5e", "00:1A:2b:3C:4D:5E"},
      {"000000000000", "00-00-00-00-00-00", "00:00:00:00:00:00"},
      {"00:1A:2B:3C:4D", "", ""},
      {"001A2B3C4D5E6F", "", ""},
      {"00 1A 2B 3C 4D 5E", "", ""},
      {"00-1A-2B-3C-4D-5G", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(macclone::FormatMacDashes(c.mac), c.dashes) << c.mac;
    EXPECT_EQ(macclone::FormatMacColons(c.mac), c.colons) << c.mac;
    EXPECT_EQ(macclone::IsMacDigits(c.mac), *c.dashes != '\0') << c.mac;
  }
}

// Every step that asks the device for its clone MAC reads the reply by these cases.
// The rule of the steps that write the clone MAC in their own dialect: twelve zeros, however
// written, always go (the device may show its factory MAC as a clone of none), the MAC the device
// clones already never, in whatever form either is written.
TEST(MacTexts, TheCloneWriteSkipsOnlyTheMacTheDeviceClonesAlready) {
  using macclone::CloneWrite;
  const struct {
    const char* chosen;
    const char* device;
    CloneWrite write;
  } cases[] = {
      {"000000000000", "00:00:00:00:00:00", CloneWrite::Factory},
      {"00:00:00:00:00:00", "00:1a:2b:3c:4d:5e", CloneWrite::Factory},
      {"00-00-00-00-00-00", "", CloneWrite::Factory},
      {"001A2B3C4D5E", "00:1a:2b:3c:4d:5e", CloneWrite::Nothing},
      {"00:1A:2B:3C:4D:5E", "00-1a-2b-3c-4d-5e", CloneWrite::Nothing},
      {"001A2B3C4D5E", "00:00:00:00:00:00", CloneWrite::Mac},
      {"001A2B3C4D5E", "00:1a:2b:3c:4d:5f", CloneWrite::Mac},
      {"00:1A:2B:3C:4D:5E", "", CloneWrite::Mac},
  };
  for (const auto& c : cases)
    EXPECT_EQ(macclone::CloneWriteFor(c.chosen, c.device), c.write)
        << c.chosen << " / " << c.device;
}

TEST(MacTexts, TheCloneValueIsAWholeMacAfterTheLabelOnAWholeLine) {
  const struct {
    const char* reply;
    const char* label;
    std::optional<std::string> value;
    bool zero;
  } cases[] = {
      {"wan clone ?\r\nCloned MAC:   00-1A-2b-3C-4D-5E\r\nR-720W> ",
       "Cloned MAC:", "00-1A-2b-3C-4D-5E", false},
      {"Cloned MAC: 00-00-00-00-00-01\r\n", "Cloned MAC:", "00-00-00-00-00-01", false},
      {"Cloned MAC: 00-00-00-00-00-00\r\n", "Cloned MAC:", "00-00-00-00-00-00", true},
      {"Cloned MAC:000000000000  \r\n", "Cloned MAC:", "000000000000", true},
      {"Cloned MAC: 00:00:00:00:00:00\n", "Cloned MAC:", "00:00:00:00:00:00", true},
      {"Cloned MAC:\t001a.2b3c.4d5e\t\r\n", "Cloned MAC:", "001a.2b3c.4d5e", false},
      {"Cloned MAC: 0000.0000.0000\r\n", "Cloned MAC:", "0000.0000.0000", true},
      // No label, nothing but blanks after it, or a line cut short: no value.
      {"Invalid command\r\nR-7240> ", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC:    \r\nR-7240> ", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: \r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00-1a-2b", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 000000000000", "Cloned MAC:", std::nullopt, false},
      // An empty label never matches.
      {"Cloned MAC: 00-1a-2b-3c-4d-5e\r\n", "", std::nullopt, false},
      // Anything but twelve digits in the usual groups is no value.
      {"Cloned MAC: 00-1A-2B-3C-4D-5E (cloned)\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: none\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00-1A-2B-3C-4D\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00-1A-2B-3C-4D-5E-6F\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00-1A-2B-3C-4D-5G\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00-1A:2B-3C:4D-5E\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 00 1A 2B 3C 4D 5E\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 001A-2B3C-4D5E\r\n", "Cloned MAC:", std::nullopt, false},
      {"Cloned MAC: 0-1a-2b-3c-4d-5e\r\n", "Cloned MAC:", std::nullopt, false},
      // A device answering terminal codes gives no MAC.
      {"Cloned MAC: 00-1a\x1b[2J-2b\r\n", "Cloned MAC:", std::nullopt, false},
  };
  for (const auto& c : cases) {
    std::string whyNot;
    const std::optional<std::string> value = clonemac::CloneMacValue(c.reply, c.label, &whyNot);
    EXPECT_EQ(value, c.value) << c.reply;
    EXPECT_EQ(whyNot.empty(), c.value.has_value()) << c.reply;
    if (value) {
      EXPECT_EQ(clonemac::IsZeroMac(*value), c.zero) << c.reply;
    }
  }
}

// ---- The WAN link check ----

struct LinkCase {
  const char* name;
  const char* cable;
  const char* cloneMac;
  const char* outcome;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkStatus : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkStatus, TellsTheCableAndTheCloneAndLeavesTheConsoleAfterTheChain) {
  const LinkCase& c = GetParam();
  CloneRig rig(CloneProfile(c.cable, c.cloneMac));
  const StepRun run = rig.Run("algoritm_check_wan_link_status", kLinkOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(run.waits, (std::vector<int>{1500, 200}));
  std::vector<std::string> expected = {"wan link ?", "wan link ?"};
  if (std::string(c.outcome) != "OFF") expected.insert(expected.end(), 2, "wan clone ?");
  expected.push_back("exit");
  EXPECT_EQ(rig.CommandsUpTo("exit"), expected);
  EXPECT_EQ(rig.rig.View().gaugeMax, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LinkStatus,
    ::testing::Values(LinkCase{"CableOut", "down", "00-1a-2b-3c-4d-5e", "OFF"},
                      LinkCase{"FactoryMacDashed", "up", "00-00-00-00-00-00", "ON"},
                      LinkCase{"FactoryMacBare", "up", "000000000000", "ON"},
                      LinkCase{"FactoryMacColons", "up", "00:00:00:00:00:00", "ON"},
                      LinkCase{"NoMarker", "up", "none", "ON"},
                      LinkCase{"BlankValue", "up", "\"   \"", "ON"},
                      LinkCase{"AnotherMac", "up", "00-1a-2b-3c-4d-5e", "ON_BUT_CLONE"},
                      LinkCase{"AWordAfterTheMac", "up", "\"00-1a-2b-3c-4d-5e (cloned)\"", "ON"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The clone check before the MAC choice ----

struct CheckCase {
  const char* name;
  const char* cloneMac;
  const char* outcome;
  const char* cloneMacAfter;    // TSetup::CloneMac
  const char* deviceMacAfter;   // TSetup::DeviceWanMac
  const char* currentMacAfter;  // TSetup::CheckMac: the clone MAC the device uses
  std::vector<int> waits;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CloneCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CloneCheck, OffersThePcsMacWhenTheDeviceClonesNoneOrThatOne) {
  const CheckCase& c = GetParam();
  CloneRig rig(CloneProfile("up", c.cloneMac));
  rig.rig.Setup().CloneMac = "earlier";
  rig.rig.Setup().DeviceWanMac = "earlier";
  rig.rig.Setup().CheckMac = "earlier";
  const StepRun run = rig.Run("algoritm_get_check_mac", kCheckOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.rig.Setup().CloneMac, c.cloneMacAfter);
  EXPECT_EQ(rig.rig.Setup().DeviceWanMac, c.deviceMacAfter);
  EXPECT_EQ(rig.rig.Setup().CheckMac, c.currentMacAfter);
  EXPECT_EQ(run.waits, c.waits);
  EXPECT_EQ(rig.CommandsUpTo("exit"),
            (std::vector<std::string>{"wan clone ?", "wan clone ?", "exit"}))
      << "closed once the chain returned, whatever the outcome";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CloneCheck,
    ::testing::Values(
        CheckCase{"FactoryMac",
                  "000000000000",
                  "Menu2",
                  "00:1A:2B:3C:4D:5E",
                  "00-00-00-00-00-00",
                  "00:00:00:00:00:00",
                  {1500, 500}},
        CheckCase{"ThePcsMac",
                  "00-1A-2B-3C-4D-5E",
                  "Menu2",
                  "00:1A:2B:3C:4D:5E",
                  "00-1a-2b-3c-4d-5e",
                  "00:1A:2B:3C:4D:5E",
                  {1500, 500}},
        CheckCase{"AnotherMac",
                  "00-1a-2b-3c-4d-5f",
                  "Menu3",
                  "00:1A:2B:3C:4D:5E",
                  "00-1a-2b-3c-4d-5f",
                  "00:1a:2b:3c:4d:5f",
                  {1500, 500, 200}},
        CheckCase{"NoMarker", "none", "Menu3", "earlier", "earlier", "earlier", {1500, 200}},
        CheckCase{"BlankValue", "\"  \"", "Menu3", "earlier", "earlier", "earlier", {1500, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloneConsoleSteps, ADeviceThatRefusesTheLoginIsNotPresent) {
  const struct {
    const char* type;
    std::vector<std::string> outcomes;
    unsigned logins;
  } cases[] = {
      {"algoritm_check_wan_link_status", kLinkOutcomes, 4},
      {"algoritm_get_check_mac", kCheckOutcomes, 1},
      {"algoritm_wan_clone", kCloneOutcomes, 4},
  };
  for (const auto& c : cases) {
    CloneRig rig(CloneProfile("up", "00-1a-2b-3c-4d-5f"));
    rig.device.Password = "wrong";
    rig.rig.Setup().CloneMac = "00:1A:2B:3C:4D:5E";
    const StepRun run = rig.Run(c.type, c.outcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent")) << c.type;
    EXPECT_EQ(rig.console->SessionCount(), c.logins) << c.type;
    EXPECT_EQ(rig.console->Variable("clone-mac"), "00-1a-2b-3c-4d-5f") << c.type;
  }
}

class CloneChecksStop : public ::testing::TestWithParam<StopKind> {};

// A cancel, exit or end of the wizard while a check waits to log in ends it there: no outcome,
// nothing asked of the device, the console left.
TEST_P(CloneChecksStop, EndsTheCheckBeforeItAsksTheDevice) {
  for (const char* type : {"algoritm_check_wan_link_status", "algoritm_get_check_mac"}) {
    CloneRig rig(CloneProfile("up", "000000000000"));
    StopAtWait stop(rig.rig.Waits(), rig.rig.Setup(), 1,
                    [&rig] { RaiseStop(rig.rig.Setup(), rig.rig.Services(), GetParam()); });
    rig.rig.Services().waits = &stop;
    const StepRun run = rig.Run(type, kLinkOutcomes);
    EXPECT_EQ(run.outcome, std::nullopt) << type;
    EXPECT_EQ(rig.CommandsUpTo("exit"), std::vector<std::string>{"exit"}) << type;
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, CloneChecksStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// One step of a scenario chain run in the rig: its id, type and class, and where its one outcome
// leads (1: nowhere, the chain ends).
struct ChainStep {
  int32_t id;
  const char* type;
  const char* className;
  const char* outcome;
  int32_t next;
};

// Runs the chain from its first step, as the scenario would.
void RunChain(StepRig& steps, const std::vector<ChainStep>& chain) {
  for (const ChainStep& step : chain)
    steps.Scenario().Add(step.id, step.type, *StepFactory::CodeOfClass(step.className)).trans = {
        FakeScenario::Button(step.outcome, step.next)};
  steps.Factory().RunStep(chain.front().id);
}

// The two checks run as a scenario does: the link check's "ON" leads to the clone check, which
// finds the link check's console still open and works in it; the console is left once, when the
// chain has come back to the first step.
TEST(CloneConsoleSteps, TheChainOfAnOutcomeRunsInTheOpenConsole) {
  CloneRig rig(CloneProfile("up", "000000000000"));
  StepRig& steps = rig.rig;
  RunChain(steps, {{501, "algoritm_check_wan_link_status", "TSA_CHECK_WAN_LINK_STATUS", "ON", 502},
                   {502, "algoritm_get_check_mac", "TSA_GET_CHECK_MAC", "Menu2", 503},
                   {503, "sa_mac_pc", "TSA_MAC_PC", "Next", 1}});
  EXPECT_EQ(steps.Setup().CloneMac, "00:1A:2B:3C:4D:5E") << "the chain reached its end";
  EXPECT_EQ(steps.Setup().MacSource, 0);
  ASSERT_TRUE(rig.console->Journal().WaitFor("exit\r", std::chrono::seconds(5)));
  EXPECT_EQ(rig.console->SessionCount(), 1u);
  std::vector<std::string> lines = rig.Commands();
  std::erase(lines, "");  // the second login finds the session alive with an empty line
  EXPECT_EQ(lines, (std::vector<std::string>{"wan link ?", "wan link ?", "wan clone ?",
                                             "wan clone ?", "wan clone ?", "wan clone ?", "exit"}));
}

// "Current" keeps the MAC the router clones now: the clone step finds it cloned already and
// writes nothing, and the result page names that MAC, not the router's factory one.
TEST(CloneConsoleSteps, TheCurrentCloneIsKeptAndShownOnTheResultPage) {
  CloneRig rig(CloneProfile("up", "00-1a-2b-3c-4d-5f"));
  StepRig& steps = rig.rig;
  RunChain(steps, {{502, "algoritm_get_check_mac", "TSA_GET_CHECK_MAC", "Menu3", 503},
                   {503, "sa_mac_curr", "TSA_MAC_CURR", "Next", 504},
                   {504, "algoritm_wan_clone", "TSA_WAN_CLONE", "Next", 1}});
  const TSetup& state = steps.Setup();
  EXPECT_EQ(state.MacSource, 1);
  EXPECT_TRUE(macclone::SameMac(state.CloneMac, "001A2B3C4D5F")) << state.CloneMac;
  EXPECT_TRUE(macclone::SameMac(state.WanMac, "001A2B3C4D5F")) << state.WanMac;
  EXPECT_EQ(FillTemplate(state, "WAN_MAC", {}).toUpper().toStdString(), "00:1A:2B:3C:4D:5F");
  ASSERT_TRUE(rig.console->Journal().WaitFor("exit\r", std::chrono::seconds(5)));
  std::vector<std::string> lines = rig.Commands();
  std::erase(lines, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"wan clone ?", "wan clone ?", "exit"}))
      << "nothing written";
}

// ---- The sample Ethernet router ----

struct SampleCase {
  const char* name;
  const char* cable;     // the router's wan-cable variable
  const char* cloneMac;  // its clone-mac variable
  const char* link;      // the link check's outcome
  const char* check;     // the clone check's outcome
};

void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

class SampleRouter : public ::testing::TestWithParam<SampleCase> {
 protected:
  static devsim::DeviceProfile Profile(const SampleCase& c) {
    devsim::DeviceProfile profile = ModelProfile("VRX724W EE");
    for (devsim::Assignment& variable : profile.variables) {
      if (variable.name == "wan-cable") variable.value = c.cable;
      if (variable.name == "clone-mac") variable.value = c.cloneMac;
    }
    return profile;
  }
  // The commands of one session after the login.
  static std::vector<std::string> Commands(const devsim::ConsoleServer& device, unsigned session) {
    device.Journal().WaitFor("exit\r", std::chrono::seconds(5));
    std::vector<std::string> lines = ConsoleLines(device, session);
    std::erase_if(lines, [](const std::string& l) { return l == "admin" || l == "6381"; });
    return lines;
  }
};

TEST_P(SampleRouter, TheChecksReadItsCableAndCloneMac) {
  const SampleCase& c = GetParam();
  {
    ConsoleStepsRig rig("VRX724W EE", Profile(c));
    const StepRun run = rig.Run("algoritm_check_wan_link_status", kLinkOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.link));
    std::vector<std::string> expected = {"wan link", "wan link"};
    if (std::string(c.link) != "OFF") expected.insert(expected.end(), 2, "wan clone ?");
    expected.push_back("exit");
    EXPECT_EQ(Commands(rig.console, 1), expected);
  }
  ConsoleStepsRig rig("VRX724W EE", Profile(c));
  rig.device.AdapterMac = "00:1A:2B:3C:4D:5E";
  const StepRun run = rig.Run("algoritm_get_check_mac", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.check));
  EXPECT_EQ(rig.Setup().DeviceWanMac, macclone::FormatMacDashes(c.cloneMac));
  EXPECT_EQ(Commands(rig.console, 1),
            (std::vector<std::string>{"wan clone ?", "wan clone ?", "exit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, SampleRouter,
    ::testing::Values(SampleCase{"CableOut", "down", "000000000000", "OFF", "Menu2"},
                      SampleCase{"NoClone", "up", "000000000000", "ON", "Menu2"},
                      SampleCase{"ThePcsMac", "up", "001A2B3C4D5E", "ON_BUT_CLONE", "Menu2"},
                      SampleCase{"AnotherMac", "up", "001a2b3c4d5f", "ON_BUT_CLONE", "Menu3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleRouterClone, ThePcsMacIsWrittenAndTheWanSideRestarted) {
  ConsoleStepsRig rig("VRX724W EE", ModelProfile("VRX724W EE"));
  rig.Setup().CloneMac = "00:1A:2B:3C:4D:5E";
  rig.Setup().DeviceWanMac = "00-00-00-00-00-00";
  const StepRun run = rig.Run("algoritm_wan_clone", kCloneOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  rig.console.Journal().WaitFor("exit\r", std::chrono::seconds(5));
  std::vector<std::string> lines = ConsoleLines(rig.console, 1);
  std::erase_if(lines, [](const std::string& l) { return l == "admin" || l == "6381"; });
  EXPECT_EQ(lines, (std::vector<std::string>{"wan clone ?", "wan clone ?", "wan clone 001A2B3C4D5E",
                                             "wan restart", "exit"}));
  EXPECT_EQ(rig.console.Variable("clone-mac"), "001A2B3C4D5E");
  EXPECT_EQ(rig.Setup().CheckMac, "00:1A:2B:3C:4D:5E");
}

// ---- The clone write ----

struct WriteCase {
  const char* name;
  const char* cloneMac;      // TSetup::CloneMac
  const char* deviceWanMac;  // TSetup::DeviceWanMac, as the clone check left it
  const char* onDevice;      // the device's clone-mac variable
  std::vector<std::string> commands;
  const char* checkMacAfter;  // TSetup::CheckMac
  const char* onDeviceAfter;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class CloneWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CloneWrite, WritesOnlyAMacTheDeviceDoesNotCloneAlready) {
  const WriteCase& c = GetParam();
  CloneRig rig(CloneProfile("up", c.onDevice));
  TSetup& state = rig.rig.Setup();
  state.CloneMac = c.cloneMac;
  state.DeviceWanMac = c.deviceWanMac;
  state.CheckMac = "earlier";
  const StepRun run = rig.Run("algoritm_wan_clone", kCloneOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, std::vector<int>{1500}) << "no address to move";
  EXPECT_EQ(state.WanMac, macclone::BareMac(c.cloneMac));
  EXPECT_EQ(c.commands.empty() ? rig.Commands() : rig.CommandsUpTo(c.commands.back()), c.commands);
  EXPECT_EQ(state.CheckMac, c.checkMacAfter);
  EXPECT_EQ(rig.console->Variable("clone-mac"), c.onDeviceAfter);
  EXPECT_EQ(rig.rig.View().gaugeMax, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Macs, CloneWrite,
    ::testing::Values(
        // The clone check read this MAC from the device: no login at all.
        WriteCase{"KnownToBeCloned",
                  "00:1A:2B:3C:4D:5E",
                  "00-1a-2b-3c-4d-5e",
                  "00-1a-2b-3c-4d-5e",
                  {},
                  "earlier",
                  "00-1a-2b-3c-4d-5e"},
        WriteCase{"ShownByTheDevice",
                  "00:1A:2B:3C:4D:5E",
                  "",
                  "00-1a-2b-3c-4d-5e",
                  {"wan clone ?", "wan clone ?", "exit"},
                  "earlier",
                  "00-1a-2b-3c-4d-5e"},
        WriteCase{"ThePcsMac",
                  "00:1A:2B:3C:4D:5E",
                  "00-00-00-00-00-00",
                  "00-00-00-00-00-00",
                  {"wan clone ?", "wan clone ?", "wan clone 001A2B3C4D5E", "wan reload", "exit"},
                  "00:1A:2B:3C:4D:5E",
                  "001A2B3C4D5E"},
        WriteCase{"BackToTheFactoryMac",
                  "000000000000",
                  "00-1a-2b-3c-4d-5f",
                  "00-1a-2b-3c-4d-5f",
                  {"wan clone ?", "wan clone ?", "wan clone 000000000000", "wan reload", "exit"},
                  "00:00:00:00:00:00",
                  "000000000000"},
        WriteCase{"NoMarker",
                  "00:1A:2B:3C:4D:5E",
                  "",
                  "none",
                  {"wan clone ?", "wan clone ?", "exit"},
                  "earlier",
                  "none"},
        // A MAC that is not twelve digits never reaches the console line.
        WriteCase{"ShortMac",
                  "00:1A:2B:3C:4D",
                  "",
                  "00-00-00-00-00-00",
                  {"wan clone ?", "wan clone ?", "exit"},
                  "earlier",
                  "00-00-00-00-00-00"},
        WriteCase{"LineInTheMac",
                  "001A2B3C4D5E\r\nsys reset",
                  "",
                  "00-00-00-00-00-00",
                  {"wan clone ?", "wan clone ?", "exit"},
                  "earlier",
                  "00-00-00-00-00-00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A MAC typed from the contract that the MAC page would refuse (macclone::OwnMacFaultOf) is not
// written by the clone step either: the device keeps its clone MAC, and the result page's MAC is
// not the refused one. The factory MAC chosen from the menu is written as ever.
TEST(CloneWrite, AContractMacThePageRefusesIsNotWritten) {
  for (const char* typed :
       {"00:00:00:00:00:00", "FF:FF:FF:FF:FF:FF", "01:00:5E:00:00:01", "ZZ:00:00:00:00:01"}) {
    SCOPED_TRACE(typed);
    CloneRig rig(CloneProfile("up", "00-1a-2b-3c-4d-5f"));
    TSetup& state = rig.rig.Setup();
    state.CloneMac = typed;
    state.MacSource = 1;
    state.DeviceWanMac = "00-1a-2b-3c-4d-5f";
    state.WanMac = "earlier";
    const StepRun run = rig.Run("algoritm_wan_clone", kCloneOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
    EXPECT_EQ(rig.Commands(), std::vector<std::string>{});
    EXPECT_EQ(rig.console->Variable("clone-mac"), "00-1a-2b-3c-4d-5f");
    EXPECT_EQ(state.WanMac, "earlier");
    const std::vector<std::string>& log = rig.rig.Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("is no device's own address") != std::string::npos;
    }));
  }
  CloneRig rig(CloneProfile("up", "00-1a-2b-3c-4d-5f"));
  rig.rig.Setup().CloneMac = macclone::kFactoryCloneMac;
  rig.rig.Setup().MacSource = 2;
  rig.Run("algoritm_wan_clone", kCloneOutcomes);
  EXPECT_EQ(rig.console->Variable("clone-mac"), "000000000000");
}

// The provider's LAN address is sent only as a dotted address other than the device's own; then
// the device is not moved and nothing is waited for it.
TEST(CloneWrite, NoMoveWithoutADottedAddressOtherThanTheDevicesOwn) {
  for (const char* target : {"127.0.0.1", "192.168.10.1\r\nsys reset", "192.168.10.1; sys reset",
                             "192.168.10", "192.168.10.256", " 192.168.10.1"}) {
    CloneRig rig(CloneProfile("up", "00-00-00-00-00-00"));
    TSetup& state = rig.rig.Setup();
    state.DeviceLanIp = target;
    state.CloneMac = "000000000000";
    state.DeviceWanMac = "00-00-00-00-00-00";
    const StepRun run = rig.Run("algoritm_wan_clone", kCloneOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << target;
    EXPECT_EQ(run.waits, std::vector<int>{1500}) << target;
    EXPECT_EQ(rig.console->SessionCount(), 0u) << target;
    EXPECT_EQ(rig.device.IP, "127.0.0.1") << target;
  }
}

// The device's row of the node grid follows the address move as the record does (here the
// device cannot really move: nothing answers at the new address).
TEST(CloneWrite, TheNodeGridShowsTheAddressTheDeviceMovedTo) {
  CloneRig rig(CloneProfile("up", "00-00-00-00-00-00"));
  NodeGridRow grid(rig.rig, rig.device, *rig.models);
  TSetup& state = rig.rig.Setup();
  state.DeviceLanIp = "127.0.0.2";
  state.CloneMac = "000000000000";
  state.DeviceWanMac = "00-00-00-00-00-00";
  const StepRun run = rig.Run("algoritm_wan_clone", kCloneOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(rig.device.IP, "127.0.0.2");
  EXPECT_EQ(grid.shown, std::vector<std::string>{"1 127.0.0.2"});
}

// ---- The MAC choice and the provider rules ----

TEST(MacChoice, EachSourceSetsTheMacToCloneEvenInServiceMode) {
  const struct {
    const char* type;
    const char* mac;
    uint8_t source;
  } cases[] = {
      {"sa_mac_pc", "00:1A:2B:3C:4D:5E", 0},
      {"sa_mac_curr", "00:1A:2B:3C:4D:5F", 1},
      {"step_mac", "000000000000", 2},
  };
  for (bool service : {false, true}) {
    for (const auto& c : cases) {
      CloneRig rig(CloneProfile("up", "none"), false);
      TSetup& state = rig.rig.Setup();
      state.ServiceMode = service;
      state.CheckMac = "00:1A:2B:3C:4D:5F";
      state.MacSource = 9;
      const StepRun run = rig.Run(c.type, {"Next"});
      EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << c.type;
      EXPECT_EQ(state.CloneMac, c.mac) << c.type;
      EXPECT_EQ(state.MacSource, c.source) << c.type;
    }
  }
}

TEST(MacChoice, OnlyUfanetInUfaChosenFromTheListNeedsNoClone) {
  const struct {
    bool manual;
    const char* town;
    const char* provider;
    const char* outcome;
  } cases[] = {
      {false, "Уфа", "Ufanet", "No"},
      {true, "Уфа", "Ufanet", "Yes"},
      {false, "Москва", "Ufanet", "Yes"},
      {false, "Уфа", "Example ISP", "Yes"},
  };
  for (const auto& c : cases) {
    StepRig rig;
    rig.Setup().ManualMode = c.manual;
    rig.Setup().Town = QString::fromUtf8(c.town);
    rig.Setup().Provider = QString::fromUtf8(c.provider);
    const StepRun run = rig.Run("sa_is_need_clone_mac", {"Yes", "No"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << c.town << c.provider;
    EXPECT_EQ(rig.View().gaugeMax, 15);
  }
  // In service mode the gauge is set and nothing is decided.
  StepRig rig;
  rig.Setup().ServiceMode = true;
  EXPECT_EQ(rig.Run("sa_is_need_clone_mac", {"Yes", "No"}).outcome, std::nullopt);
  EXPECT_EQ(rig.View().gaugeMax, 15);
}

TEST(MacChoice, AKnownCloneOfTheDevicesOwnLeadsToTheManualPage) {
  const struct {
    const char* checkMac;
    const char* outcome;
  } cases[] = {
      {"", "Device0"},
      {"00:00:00:00:00:00", "Device0"},
      {"000000000000", "Device0"},
      {"00-00-00-00-00-00", "Device0"},
      {"00:1A:2B:3C:4D:5E", "Manual"},
      {"00-1a-2b-3c-4d-5e", "Manual"},
  };
  for (const auto& c : cases) {
    StepRig rig;
    rig.Setup().CheckMac = c.checkMac;
    rig.Setup().PowerlineCheck = 2;
    rig.Setup().WanIpValid = true;
    const StepRun run = rig.Run("hql_sa_check_mac", {"Device0", "Manual"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << c.checkMac;
    EXPECT_EQ(rig.Setup().PowerlineCheck, 0);
    EXPECT_FALSE(rig.Setup().WanIpValid);
  }
}

// ---- The MAC page and its form ----

struct FormFixture {
  StepRig rig;  // the application the form needs
  TfmMAC form;
  std::vector<bool> enabled;
  FormFixture() {
    form.EnableNext = [this](bool on) { enabled.push_back(on); };
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.FormShow();
  }
  QLineEdit* Edit(int n) { return form.edM[static_cast<std::size_t>(n - 1)]; }
};

TEST(MacForm, TypingShowsUpperCaseKeepsWhatWasTypedAndAFullEditPassesTheFocusOn) {
  FormFixture f;
  ASSERT_TRUE(f.Edit(1)->hasFocus());
  QTest::keyClicks(f.Edit(1), "a");
  EXPECT_EQ(f.Edit(1)->text(), "A");
  EXPECT_TRUE(f.Edit(1)->hasFocus()) << "one digit stays";
  QTest::keyClicks(f.Edit(1), "1");
  EXPECT_EQ(f.Edit(1)->text(), "A1");
  EXPECT_TRUE(f.Edit(2)->hasFocus());
  QTest::keyClicks(f.Edit(2), "g");
  EXPECT_EQ(f.Edit(2)->text(), "G") << "not a hexadecimal digit, kept for the note to name";
  QTest::keyClick(f.Edit(2), Qt::Key_Backspace);
  QTest::keyClicks(f.Edit(2), "b");
  EXPECT_EQ(f.Edit(2)->text(), "B");
  EXPECT_EQ(f.Edit(2)->cursorPosition(), 1);
  // A Tab released in a full edit does not move the focus again.
  QTest::keyClicks(f.Edit(2), "c");
  ASSERT_TRUE(f.Edit(3)->hasFocus());
  f.Edit(2)->setFocus();
  QTest::keyRelease(f.Edit(2), Qt::Key_Tab);
  EXPECT_TRUE(f.Edit(2)->hasFocus());
  // The last edit keeps the focus.
  f.Edit(6)->setFocus();
  QTest::keyClicks(f.Edit(6), "ff");
  EXPECT_TRUE(f.Edit(6)->hasFocus());
  EXPECT_EQ(f.Edit(6)->text(), "FF");
}

TEST(MacForm, TwelveDigitsEnableNextAndElevenDoNot) {
  FormFixture f;
  for (int n = 1; n <= 5; ++n) QTest::keyClicks(f.Edit(n), "0a");
  QTest::keyClicks(f.Edit(6), "1");
  ASSERT_FALSE(f.enabled.empty());
  EXPECT_FALSE(f.enabled.back()) << "eleven digits";
  QTest::keyClicks(f.Edit(6), "f");
  EXPECT_TRUE(f.enabled.back()) << "twelve digits";
  EXPECT_EQ(f.form.JoinedMac(), "0A:0A:0A:0A:0A:1F");
  QTest::keyClick(f.Edit(3), Qt::Key_Backspace);
  EXPECT_FALSE(f.enabled.back());
  f.form.FormShow();
  EXPECT_EQ(f.form.JoinedMac(), ":::::") << "shown empty";
  EXPECT_TRUE(f.Edit(1)->hasFocus());
}

// What the form refuses it says, by the clone step's rule, and keeps what was typed: a letter
// that is no hexadecimal digit, a group (multicast) address, whose first octet is odd, and twelve
// zeros hold NEXT off with their note while they are there.
TEST(MacForm, SaysWhatItRefusesAndKeepsWhatWasTyped) {
  const struct {
    const char* typed;  // the six edits, key by key
    const AddedText* note;
  } cases[] = {
      {"0A1B2C3D4E5F", nullptr},
      {"ZZ0000000001", &addedtexts::kMacHexDigitsOnly},
      {"0A1B2C3D4EЖ5", &addedtexts::kMacHexDigitsOnly},
      {"000000000000", &addedtexts::kMacZeroAddress},
      {"FFFFFFFFFFFF", &addedtexts::kMacGroupAddress},
      {"01005E000001", &addedtexts::kMacGroupAddress},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FormFixture f;
    const QString typed = QString::fromUtf8(c.typed);
    for (int n = 1; n <= 6; ++n) {
      const QString part = typed.mid(2 * (n - 1), 2);
      // A letter outside Latin-1 has no key of the test's keyboard: it is put in as an input
      // method would.
      if (part.toLatin1() == part.toUtf8())
        QTest::keyClicks(f.Edit(n), part);
      else
        f.Edit(n)->insert(part);
    }
    QString shown;
    for (int n = 1; n <= 6; ++n) shown += f.Edit(n)->text();
    EXPECT_EQ(shown, typed) << "kept as typed";
    ASSERT_FALSE(f.enabled.empty());
    EXPECT_EQ(f.enabled.back(), c.note == nullptr);
    EXPECT_EQ(f.form.Acceptable(), c.note == nullptr);
    EXPECT_EQ(f.form.laNote->isHidden(), c.note == nullptr);
    if (c.note) {
      EXPECT_EQ(f.form.laNote->text(), BuiltInText(*c.note));
    }
  }
  // A refused character corrected takes the note away.
  FormFixture f;
  QTest::keyClicks(f.Edit(1), "0g");
  EXPECT_EQ(f.Edit(1)->text(), "0G");
  EXPECT_EQ(f.form.laNote->text(), BuiltInText(addedtexts::kMacHexDigitsOnly));
  f.Edit(1)->setFocus();
  QTest::keyClick(f.Edit(1), Qt::Key_Backspace);
  QTest::keyClicks(f.Edit(1), "c");
  EXPECT_TRUE(f.form.laNote->isHidden()) << "a digit in its place takes the note away";
  for (int n = 2; n <= 6; ++n) QTest::keyClicks(f.Edit(n), "0a");
  EXPECT_TRUE(f.enabled.back()) << "0C: a device's address";

  for (const char* first : {"01", "33", "FF"}) {
    f.Edit(1)->setText(first);
    EXPECT_FALSE(f.enabled.back()) << first;
    EXPECT_FALSE(f.form.laNote->isHidden()) << first;
    EXPECT_EQ(f.form.laNote->text(), BuiltInText(addedtexts::kMacGroupAddress)) << first;
    EXPECT_FALSE(f.form.Acceptable()) << first;
  }
  f.Edit(1)->setText("02");
  EXPECT_TRUE(f.enabled.back());
  EXPECT_TRUE(f.form.laNote->isHidden());
  f.form.FormShow();
  EXPECT_TRUE(f.form.laNote->isHidden());
}

// The form is made once at the start; its texts follow the language chosen since.
TEST(MacForm, TextsAreThoseOfTheLanguageInUse) {
  const struct {
    const char* language;
    const char* caption;
    const char* noteStart;
  } cases[] = {
      {"RUSSIAN", "MAC-адрес:", "Введите MAC-адрес"},
      {"ENGLISH", "MAC address:", "Enter the MAC address"},
  };
  const std::string before = CurrentLanguage;
  FormFixture f;
  for (const auto& c : cases) {
    CurrentLanguage = c.language;
    f.form.FormShow();
    EXPECT_EQ(f.form.laMAC->text(), QString::fromUtf8(c.caption)) << c.language;
    EXPECT_TRUE(f.form.TntLabel1->text().startsWith(QString::fromUtf8(c.noteStart))) << c.language;
  }
  CurrentLanguage = before;
}

TEST(MacPage, IsMacTextTakesSixHexPairsJoinedByColons) {
  EXPECT_TRUE(TS_WAN_MAC::IsMacText("00:1a:2B:3c:4D:5e"));
  for (const char* text : {"00:1a:2B:3c:4D:5", ":::::", "00:1a:2B:3c:4D:5G", "001a2B3c4D5e",
                           "00-1a-2B-3c-4D-5e", "00:1a:2B:3c:4D:5e:"})
    EXPECT_FALSE(TS_WAN_MAC::IsMacText(text)) << text;
}

TEST(MacPage, TheBorrowedFormGatesNextAndTheTypedMacIsKept) {
  StepRig rig;
  rig.Services().familyStores.Keep("macclone", CreateMacCloneStores(rig.Services()));
  TfmMAC& form = *rig.Services().familyStores.Of<MacCloneStores>().macForm;
  QTest::keyClicks(form.edM[0], "77");  // left over from an earlier showing
  rig.Setup().MacSource = 0;
  const StepRun run = rig.Run("s_wan_mac", {"Next", "Back"});
  ASSERT_EQ(run.error, "");
  auto* page = dynamic_cast<TS_WAN_MAC*>(run.step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(form.parentWidget(), page->Inner());
  EXPECT_EQ(form.geometry(), QRect(1, 1, page->Inner()->width() - 2, page->Inner()->height() - 2));
  EXPECT_EQ(page->JoinedMac(), ":::::");
  EXPECT_FALSE(rig.View().nextEnabled) << "NEXT starts disabled";
  EXPECT_EQ(rig.Setup().MacSource, 1);

  const char* pairs[] = {"00", "19", "cb", "00", "00", "01"};
  for (int i = 0; i < 6; ++i) form.edM[static_cast<std::size_t>(i)]->setText(pairs[i]);
  EXPECT_TRUE(rig.View().nextEnabled);
  page->UpdateNextButton();
  EXPECT_TRUE(rig.View().nextEnabled);
  bool proceed = true;
  page->Apply(nullptr, proceed);
  EXPECT_TRUE(proceed);
  EXPECT_EQ(rig.Setup().CloneMac, "00:19:CB:00:00:01");
}

}  // namespace
