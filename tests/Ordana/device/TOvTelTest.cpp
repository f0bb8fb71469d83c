// The wizard's session over the registered Kestrum.so against the simulated device: the rules
// the session adds to the object (attempts, refused logins, the exit command, empty commands,
// negative times) and the credentials it lets through.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/device/console/TOvTel.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace tovtel_test {

const char* kCommands = R"(
[command show version]
reply = Product model : R-5300
[command sys reboot]
action = reboot
[command sys quit]
action = close
)";

class TOvTelTest : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // Into the test's own registry, which the fixture has just made the current one.
    ASSERT_EQ(QProcess::execute(build_paths::kRegsvr32, {"/s", build_paths::kKestrum}), 0);
  }
  void Start(const std::string& device) {
    console = std::make_unique<devsim::ConsoleServer>(
        devsim::DeviceProfile::Parse("[device]\n" + device + kCommands));
    console->Start();
    session = std::make_unique<TOvTel>("6381");
    session->SetHost("127.0.0.1");
    session->SetPort(console->Port());
  }
  std::unique_ptr<devsim::ConsoleServer> console;
  std::unique_ptr<TOvTel> session;
};

struct ConnectCase {
  const char* name;
  const char* device;
  const char* password;
  int attempts;
  int result;
  unsigned sessions;     // connections the device saw
  const char* received;  // what it received, every connection
};

void PrintTo(const ConnectCase& c, std::ostream* out) { *out << c.name; }

class TOvTelConnect : public TOvTelTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(TOvTelConnect, FollowsTheSessionsRules) {
  const ConnectCase& c = GetParam();
  Start(c.device);
  session->SetPassword(c.password);
  EXPECT_EQ(session->Connect(c.attempts, "sys quit"), c.result);
  EXPECT_EQ(session->Connected(), c.result == 0);
  EXPECT_EQ(console->SessionCount(), c.sessions);
  EXPECT_EQ(console->Journal().Received(), c.received);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TOvTelConnect,
    ::testing::Values(
        ConnectCase{"LogsIn", "login-style = login-password\n", "6381", 2, 0, 1, "admin\r6381\r"},
        ConnectCase{"NoAttemptsNoCall", "login-style = login-password\n", "6381", 0, 9, 0, ""},
        // A refused login is never retried, however many attempts remain.
        ConnectCase{"RefusedOnceNotRetried", "login-style = login-password\n", "wrong", 3, 8, 1,
                    "admin\rwrong\r"},
        // A console that never shows a login prompt is tried again.
        ConnectCase{"SilentRetried", "login-style = silent\n", "6381", 2, 9, 2, ""},
        // A line end in the password would type "sys reboot" into the console.
        ConnectCase{"PasswordWithCr", "login-style = login-password\n", "6381\rsys reboot", 2, 8, 0,
                    ""},
        ConnectCase{"PasswordWithLf", "login-style = password-only\n", "6381\nsys reboot", 2, 8, 0,
                    ""},
        // Every prompt of the device cut in two writes 400 ms apart.
        ConnectCase{"SplitPrompts",
                    "login-style = login-password\nprompt-mode = split\nsplit-delay = 400\n",
                    "6381", 1, 0, 1, "admin\r6381\r"}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

// Within a second of the login the device may drop the exit command: "blank command" goes first.
TEST_F(TOvTelTest, ADisconnectRightAfterTheLoginSendsABlankCommandThenTheExit) {
  Start("login-style = password-only\n");
  ASSERT_EQ(session->Connect(2, "sys quit"), 0);
  EXPECT_EQ(session->Disconnect(), 0);
  EXPECT_FALSE(session->Connected());
  EXPECT_EQ(console->Journal().Received(1), "6381\rblank command\rsys quit\r");
  // Not connected any more: no second exit.
  EXPECT_EQ(session->Disconnect(), 0);
  EXPECT_EQ(console->Journal().Received(1).find("sys quit\rsys quit"), std::string::npos);
}

TEST_F(TOvTelTest, AnEmptyCommandIsNoCallAndANegativeTimeIsAFailure) {
  Start("login-style = password-only\nprompt-mode = split\nsplit-delay = 400\n");
  ASSERT_EQ(session->Connect(2, "sys quit"), 0);
  std::string reply = "kept";
  EXPECT_EQ(session->SendCommandReply("", 1000, reply), 0);
  EXPECT_EQ(reply, "kept");
  EXPECT_EQ(session->SendCommandReply("show version", -1, reply), 9);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(console->Journal().Received(1), "6381\r");
  // The reply's prompt comes in two writes and still ends the reading.
  EXPECT_EQ(session->SendCommandReply("show version", 5000, reply), 0);
  EXPECT_EQ(reply, "Product model : R-5300\r\nras> ");
}

}  // namespace tovtel_test
