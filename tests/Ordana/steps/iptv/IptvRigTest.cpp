// The IPTV port actions through the factory against the sample routers' simulated consoles over
// the real Kestrum.so: the lines of each step's own sessions, its waits, its outcome, the port it
// reads and the usage report it leaves.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

const std::vector<std::string> kHqlOutcomes = {"DeviceNotResponse", "Next"};

devsim::DeviceProfile WithIptv(const std::string& model, const std::string& value) {
  devsim::DeviceProfile profile = ModelProfile(model);
  for (auto& variable : profile.variables)
    if (variable.name == "iptv") variable.value = value;
  return profile;
}

struct IptvRig : OwnModelRig {
  IptvRig(const std::string& model, devsim::DeviceProfile profile)
      : OwnModelRig(SampleModel{model}, std::move(profile), {.kestrum = true, .programLog = true}) {
  }
  // Every line the device received, the session over Kestrum's keep-alive left out.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = LinesUpTo(Exit());
    std::erase(lines, std::string("blank command"));
    return lines;
  }
  // The model's exit command.
  std::string Exit() const { return device.Model == "R-720W" ? "EXIT" : "exit"; }
  // The success the usage report names; none without a report.
  std::optional<std::string> Reported() const {
    QFile file(rig.ProgramDir() + "stat.xml");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::string xml = file.readAll().toStdString();
    const std::string tag = "<MasterSuccess>";
    const std::size_t at = xml.find(tag);
    if (at == std::string::npos) return "";
    return xml.substr(at + tag.size(), xml.find('<', at + tag.size()) - at - tag.size());
  }
};

struct ReadCase {
  const char* model;
  const char* iptv;  // the device's setting
  uint8_t port;
  const char* query;
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.model << " " << c.iptv; }

class PortRead : public ::testing::TestWithParam<ReadCase> {};

// The port the router reports becomes the wizard state's choice; the SALVANTO line's "3+4" is the
// pair, although it also holds "3".
TEST_P(PortRead, TheRoutersPortBecomesTheChoice) {
  const ReadCase& c = GetParam();
  IptvRig device(c.model, WithIptv(c.model, c.iptv));
  device.State().IptvConnector = 4;
  const StepRun run = device.Run("hql_sa_port_mapping_prepare", kHqlOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(), (std::vector<std::string>{c.query, "exit"}));
  EXPECT_EQ(device.State().IptvConnector, c.port);
  EXPECT_NE(device.LogText().find("Disconnected"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Replies, PortRead,
                         ::testing::Values(ReadCase{"VRX960N EE", "2", 2, "iptv show"},
                                           ReadCase{"VRX960N EE", "4", 4, "iptv show"},
                                           ReadCase{"VRX960N EE", "6", 6, "iptv show"},
                                           ReadCase{"VRX960N EE", "0", 0, "iptv show"},
                                           ReadCase{"SALVANTO", "3+4", 6, "iptv status"},
                                           ReadCase{"SALVANTO", "2", 2, "iptv status"},
                                           ReadCase{"SALVANTO", "off", 0, "iptv status"}));

// A router that does not answer: one more round after two seconds, then "DeviceNotResponse".
TEST(PortRead, ARouterThatDoesNotAnswerNamesDeviceNotResponse) {
  IptvRig device("VRX960N EE", ModelProfile("VRX960N EE"));
  device.console->Stop();
  device.State().IptvConnector = 3;
  const StepRun run = device.Run("hql_sa_port_mapping_prepare", kHqlOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 2000), run.waits.end());
  EXPECT_EQ(device.State().IptvConnector, 3);
}

struct WriteCase {
  const char* name;
  const char* model;
  uint8_t port;
  std::vector<std::string> lines;  // the write's session; the re-login's "exit" follows
  const char* setting;             // the device's setting afterwards
  std::optional<std::string> reported;
};
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class PortWrite : public ::testing::TestWithParam<WriteCase> {};

// The choice goes out as its command (SALVANTO applies it); a new login after five seconds proves
// the router took it, and the report, where the model has one, says so.
TEST_P(PortWrite, TheChoiceIsWrittenAndTheRouterAnswersAgain) {
  const WriteCase& c = GetParam();
  IptvRig device(c.model, ModelProfile(c.model));
  device.State().IptvConnector = c.port;
  const StepRun run = device.Run("hql_sa_port_mapping_setup", kHqlOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  std::vector<std::string> expected = c.lines;
  expected.push_back("exit");
  expected.push_back("exit");
  EXPECT_EQ(device.Lines(), expected);
  EXPECT_EQ(device.console->Variable("iptv"), c.setting);
  EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 5000), run.waits.end());
  EXPECT_EQ(device.Reported(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PortWrite,
    ::testing::Values(
        WriteCase{"Pair", "VRX960N EE", 6, {"iptv port lan3 lan4"}, "6", "1"},
        WriteCase{"Lan1", "VRX960N EE", 1, {"iptv port lan1"}, "1", "1"},
        WriteCase{"NothingChosenDisables", "VRX960N EE", 0, {"iptv port none"}, "0", "1"},
        WriteCase{"SalvantoPairIsApplied",
                  "SALVANTO",
                  6,
                  {"iptv port 3+4", "sys apply"},
                  "3+4",
                  std::nullopt},
        WriteCase{
            "SalvantoOff", "SALVANTO", 0, {"iptv port off", "sys apply"}, "off", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A router that takes the change with a new password refuses the login that proves it: the step
// names "DeviceNotResponse" and the report, posted after that login, names no success.
TEST(PortWrite, ARouterLostAfterTheChangeIsNoSuccess) {
  devsim::DeviceProfile profile = ModelProfile("VRX960N EE");
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "iptv port lan3 lan4") rule.sets.push_back({"password", "Chang3d-Pw"});
  IptvRig device("VRX960N EE", std::move(profile));
  device.State().IptvConnector = 6;
  const StepRun run = device.Run("hql_sa_port_mapping_setup", kHqlOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  const std::vector<std::string> lines = device.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2),
            (std::vector<std::string>{"iptv port lan3 lan4", "exit"}));
  EXPECT_EQ(device.Reported(), std::optional<std::string>("0"));
}

// A router that does not answer at all: nothing is written, the failure is reported.
TEST(PortWrite, ARouterThatDoesNotAnswerIsReportedAsAFailure) {
  IptvRig device("VRX960N EE", ModelProfile("VRX960N EE"));
  device.console->Stop();
  device.State().IptvConnector = 6;
  const StepRun run = device.Run("hql_sa_port_mapping_setup", kHqlOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_NE(std::find(run.waits.begin(), run.waits.end(), 5000), run.waits.end());
  EXPECT_EQ(device.Reported(), std::optional<std::string>("0"));
}

// The R-720W takes the choice and restarts its WAN side; the HomePlug AV side, no choice of this
// router, disables the mapping. The step then gives the router its time back.
TEST(PortWrite720, TheChoiceIsWrittenAndTheWanSideRestarted) {
  struct Case {
    uint8_t port;
    const char* command;
  };
  for (const Case& c : std::vector<Case>{
           {6, "iptv port 3 4"}, {2, "iptv port 2"}, {5, "iptv off"}, {0, "iptv off"}}) {
    SCOPED_TRACE(std::to_string(c.port));
    IptvRig device("R-720W", ModelProfile("R-720W"));
    device.State().IptvConnector = c.port;
    const StepRun run = device.Run("sa_port_mapping_setup_720", {"DeviceNotPresent", "Next"});
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{c.command, "wan reload", "EXIT"}));
    EXPECT_EQ(run.waits.back(), 45000);
  }
}

TEST(PortWrite720, ARouterThatDoesNotAnswerIsNotPresent) {
  IptvRig device("R-720W", ModelProfile("R-720W"));
  device.console->Stop();
  device.State().IptvConnector = 3;
  const StepRun run = device.Run("sa_port_mapping_setup_720", {"DeviceNotPresent", "Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 45000), 0);
}

}  // namespace
