// The shape of a family's tests: steps created by type name through the factory, run with the
// step services wired to doubles, one parametrised test over device dialects with the expected
// console lines as a table.

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTextEdit>

#include "Ordana/engine/TStepAlgoritm.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/BuildPaths.h"

namespace family_profiles_test {

namespace {

// A test-only stand-in for the model check, until the device layer brings the real one: logs in
// on the console, asks for the model and names "Next" when it is the wizard state's model,
// "OtherModel" when not. A console that drops it is the failure "DeviceNotResponse".
class ProbeModelAction : public TStepAlgoritm {
 public:
  ProbeModelAction(StepServices& services, int32_t stepId, uint16_t port)
      : TStepAlgoritm(services, stepId), port_(port) {}

 protected:
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

  StepResult Work() override {
    Services().waits->Wait(500);  // the device settles after the search
    QObject::connect(&socket_, &QTcpSocket::readyRead,
                     [this] { HandleEvent([this] { OnData(); }); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
      HandleEvent([] { throw std::runtime_error("the console hung up"); });
    });
    socket_.connectToHost(QHostAddress::LocalHost, port_);
    return StepResult::Later();
  }

 private:
  void Send(const std::string& line) {
    socket_.write(QByteArray::fromStdString(line + "\r\n"));
    seen_.clear();
  }

  void OnData() {
    seen_ += socket_.readAll().toStdString();
    auto endsWith = [this](std::string_view tail) {
      return seen_.size() >= tail.size() &&
             seen_.compare(seen_.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("Login: ")) return Send("admin");
    if (endsWith("Password: ")) return Send("6381");
    if (!endsWith("> ")) return;
    if (!asked_) {
      asked_ = true;
      return Send("sys atsh");
    }
    const std::size_t at = seen_.find("Product Model");
    const std::size_t colon = seen_.find(':', at);
    const std::size_t end = seen_.find('\r', colon);
    if (at == std::string::npos || colon == std::string::npos)
      throw std::runtime_error("no model in the reply");
    std::string model = seen_.substr(colon + 1, end - colon - 1);
    model.erase(0, model.find_first_not_of(' '));
    socket_.disconnect();
    Send("exit");
    NameOutcome(model == Services().setup->Model ? "Next" : "OtherModel");
  }

  uint16_t port_;
  QTcpSocket socket_;
  std::string seen_;
  bool asked_ = false;
};

// The stand-in's family, for a device on the given port.
StepFamily ProbeFamily(uint16_t port) {
  return {"probe",
          {{"TGLOBAL_SA_CHECK_DEVICE_MODEL", [port](StepServices& services, int32_t stepId) {
              return std::make_unique<ProbeModelAction>(services, stepId, port);
            }}}};
}

devsim::DeviceProfile SampleRouter() {
  return devsim::DeviceProfile::Load(std::string(build_paths::kDevsimProfileDir) +
                                     "/r5300.profile");
}

devsim::DeviceProfile PasswordOnlyGateway() {
  return devsim::DeviceProfile::Parse(R"(
[device]
login-style = password-only
prompt = "R-5301VL> "
[command sys atsh]
reply = Product Model          : R-5301VL
)");
}

devsim::DeviceProfile DroppingRouter() {
  devsim::DeviceProfile profile = SampleRouter();
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "sys atsh") rule.action = devsim::CommandAction::Drop;
  return profile;
}

struct DialectCase {
  const char* name;
  devsim::DeviceProfile (*profile)();
  std::string model;  // the wizard state's model
  std::string outcome;
  std::vector<std::string> lines;  // what the console received
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

class ModelCheckOverDialects : public testing::TestWithParam<DialectCase> {};

TEST_P(ModelCheckOverDialects, OutcomeWaitsAndConsoleLines) {
  const DialectCase& c = GetParam();
  StepRig rig;
  devsim::ConsoleServer& device = rig.AddDevice(c.profile());
  rig.UseStandIns(ProbeFamily(device.Port()));
  rig.Setup().Model = c.model;

  const StepRun run =
      rig.Run("global_sa_check_device_model", {"Next", "OtherModel", "DeviceNotResponse"});

  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, c.outcome);
  EXPECT_EQ(run.waits, std::vector<int>{500});
  EXPECT_TRUE(device.Journal().WaitFor(c.lines.back(), std::chrono::seconds(5)));
  EXPECT_EQ(ConsoleLines(device, 1), c.lines);
  EXPECT_TRUE(rig.View().progressBuilt) << "the action's frame ran";
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ModelCheckOverDialects,
    testing::Values(
        DialectCase{
            "LoginPassword", SampleRouter, "R-5300", "Next", {"admin", "6381", "sys atsh", "exit"}},
        DialectCase{"OtherModel",
                    SampleRouter,
                    "R-5301VL",
                    "OtherModel",
                    {"admin", "6381", "sys atsh", "exit"}},
        DialectCase{
            "PasswordOnly", PasswordOnlyGateway, "R-5301VL", "Next", {"6381", "sys atsh", "exit"}},
        DialectCase{"DroppedConsole",
                    DroppingRouter,
                    "R-5300",
                    "DeviceNotResponse",
                    {"admin", "6381", "sys atsh"}}),
    [](const testing::TestParamInfo<DialectCase>& info) { return info.param.name; });

// Existing classes run the same way: the text page by its type name shows its file on the host.
TEST(StepRig, TextPageShowsItsFile) {
  StepRig rig;
  QFile file(rig.ProgramDir() + "note.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Настройка завершена\n");
  file.close();
  const StepRun run = rig.Run("text", {}, "note.txt");
  ASSERT_NE(run.step, nullptr) << run.error;
  EXPECT_EQ(rig.Pages().TextView()->toPlainText(), "Настройка завершена\n");
  EXPECT_EQ(rig.View().navBuilds, 1);
}

TEST(StepRig, ExitActionNamesNoOutcomeAndEndsTheWizard) {
  StepRig rig;
  const StepRun run = rig.Run("algoritm_exit", {"Next"});
  ASSERT_NE(run.step, nullptr) << run.error;
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_FALSE(run.awaiting);
  EXPECT_TRUE(rig.Setup().EndRequested);
  EXPECT_TRUE(rig.Services().exitFlag);
  EXPECT_EQ(rig.View().closes, 1);
  EXPECT_EQ(rig.Log(), std::vector<std::string>{"Step:  algoritm_exit"})
      << "only the factory's look at the step";
}

}  // namespace

}  // namespace family_profiles_test
