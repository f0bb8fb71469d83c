// The blocking sessions against simulated consoles of each login style.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/device/console/TTelnet3.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace ttelnet3_test {

const char* kCommands = R"(
[command show version]
reply = Product model : R-5300
reply = Password: shown in a listing
[command sys cmd *]
reply = OK
[command slow]
delay = 400
reply = done
[command wan adsl linedata far]
reply = far-end interleaved channel bit rate: 1024
[command wan adsl linedata near]
reply = near-end interleaved channel bit rate: 24000
[command sys quit]
action = close
)";

devsim::DeviceProfile Profile(const std::string& device) {
  return devsim::DeviceProfile::Parse("[device]\n" + device + kCommands);
}

class TTelnet3Test : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override { EnsureQtApp(); }
  void Start(const std::string& device) {
    console = std::make_unique<devsim::ConsoleServer>(Profile(device));
    console->Start();
    session.SetPort(console->Port());
  }
  std::string Log() const { return ReadPlain("LOG.TXT"); }
  TTelnetParams params{"127.0.0.1", "admin", "6381", 1500};
  std::unique_ptr<devsim::ConsoleServer> console;
  TTelnet3R session;
};

struct LoginCase {
  const char* device;
  const char* password;
  bool connected;
  const char* log;
  const char* prompt;
};

class TTelnet3Login : public TTelnet3Test, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(TTelnet3Login, ConnectsByEachStyleAndLearnsThePrompt) {
  const auto& c = GetParam();
  Start(c.device);
  params.Password = c.password;
  EXPECT_EQ(session.Connect(params), c.connected);
  EXPECT_NE(Log().find(c.log), std::string::npos) << Log();
  if (!c.connected) return;
  EXPECT_EQ(session.Prompt(), c.prompt);
  std::string reply;
  ASSERT_TRUE(session.SendCommand("show version", reply));
  EXPECT_NE(reply.find("Product model : R-5300"), std::string::npos);
  EXPECT_TRUE(session.Connect(params));
  EXPECT_NE(Log().find("Telnet3_already_connected!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TTelnet3Login,
    ::testing::Values(
        LoginCase{"login-style = login-password\ngreeting = \"Press <Enter> to begin\"\n"
                  "prompt = \"R-5300> \"\n",
                  "6381", true, "Telnet3_connected", "R-5300>"},
        LoginCase{"login-style = menu\n", "6381", true, "Telnet3_connected", "ras>"},
        LoginCase{"login-style = password-only\nprompt = \"# \"\n", "6381", true,
                  "Telnet3_connected", "#"},
        LoginCase{"login-style = login-password\n", "wrong", false, "Telnet3_LoginError", ""},
        LoginCase{"login-style = silent\n", "6381", false, "Telnet3_time_out", ""}));

// The prompt comes 400 ms after the reply, which shows "Password:": the session waits for the
// prompt without answering it.
TEST_F(TTelnet3Test, ACredentialPromptInACommandsOutputIsNotAnswered) {
  Start("login-style = none\nprompt-mode = split\nsplit-delay = 400\n");
  ASSERT_TRUE(session.Connect(params));
  std::string reply;
  ASSERT_TRUE(session.SendCommand("show version", reply));
  EXPECT_NE(reply.find("Password: shown in a listing"), std::string::npos) << reply;
  EXPECT_EQ(console->Journal().Received(), "show version\r");
}

// TCP may cut any write of the device: login prompts and the command prompt cut in two writes
// 400 ms apart are still recognised, and the prompt is learned whole. The login's time-out spans
// every split of it (a greeting, two credential prompts, the prompt: 1.6 s of pauses alone), so
// it gets room enough for a busy machine; a split prompt left unrecognised still ends in it.
TEST_P(TTelnet3Login, PromptsSplitOverTwoReadsAreRecognised) {
  const auto& c = GetParam();
  if (!c.connected) return;
  Start(std::string(c.device) + "prompt-mode = split\nsplit-delay = 400\n");
  params.Password = c.password;
  params.TimeOut = 6000;
  ASSERT_TRUE(session.Connect(params)) << Log();
  EXPECT_EQ(session.Prompt(), c.prompt);
  std::string reply;
  ASSERT_TRUE(session.SendCommand("show version", reply));
  EXPECT_NE(reply.find("Product model : R-5300"), std::string::npos);
}

// Credentials are typed as console lines: a line end in one would type a line of its own. The
// session refuses them as a failed login before it connects.
struct CredentialCase {
  const char* login;
  const char* password;
};

class TTelnet3Credentials : public TTelnet3Test,
                            public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(TTelnet3Credentials, AControlCharacterIsALoginErrorWithNothingSent) {
  Start("login-style = login-password\n[command sys reboot]\naction = reboot\n");
  params.Login = GetParam().login;
  params.Password = GetParam().password;
  EXPECT_FALSE(session.Connect(params));
  EXPECT_NE(Log().find("Telnet3_LoginError"), std::string::npos) << Log();
  EXPECT_EQ(console->SessionCount(), 0u);
  EXPECT_EQ(console->Journal().Received(), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, TTelnet3Credentials,
                         ::testing::Values(CredentialCase{"admin", "6381\rsys reboot"},
                                           CredentialCase{"admin", "6381\nsys reboot"},
                                           CredentialCase{"admin\rsys reboot", "6381"},
                                           CredentialCase{"admin",
                                                          "63\x1b"
                                                          "81"}));

// The line rates are read on a session found open: the check that finds it must take exactly its
// own answer, or every reply after it is the one before and the receive rate reads as none.
TEST_F(TTelnet3Test, EachReplyAfterTheOpenSessionCheckIsItsCommandsOwn) {
  // Each answer a while after its line, as a busy device gives it.
  Start("login-style = login-password\nanswer-delay = 100\n");
  ASSERT_TRUE(session.Connect(params));
  ASSERT_TRUE(session.Connect(params));
  ASSERT_NE(Log().find("Telnet3_already_connected!"), std::string::npos);
  for (const auto& [line, answer] : std::vector<std::pair<std::string, std::string>>{
           {"wan adsl linedata far", "far-end interleaved channel bit rate: 1024"},
           {"wan adsl linedata near", "near-end interleaved channel bit rate: 24000"},
           {"show version", "Product model : R-5300"}}) {
    std::string reply;
    ASSERT_TRUE(session.SendCommand(line, reply)) << line;
    EXPECT_NE(reply.find(answer), std::string::npos) << line << " answered: " << reply;
  }
}

TEST_F(TTelnet3Test, ARefusedConnectIsAConnectError) {
  Start("login-style = none\n");
  session.SetPort(1);
  EXPECT_FALSE(session.Connect(params));
  EXPECT_NE(Log().find("Telnet3_connect_error"), std::string::npos);
}

TEST_F(TTelnet3Test, ACommandWithAtGoesOutOneCharacterAtATime) {
  Start("login-style = none\n");
  ASSERT_TRUE(session.Connect(params));
  std::string reply;
  ASSERT_TRUE(session.SendCommand("sys cmd @x", reply));
  ASSERT_TRUE(session.SendCommand("sys cmd plain", reply));
  std::vector<std::string> reads;
  for (const auto& entry : console->Journal().Entries()) reads.push_back(entry.bytes);
  ASSERT_FALSE(reads.empty());
  // A busy receiver may read two paced characters at once, never the whole line.
  std::string paced;
  for (std::size_t i = 0; i + 1 < reads.size(); ++i) paced += reads[i];
  EXPECT_EQ(paced, "sys cmd @x\r");
  EXPECT_GE(reads.size(), 7u);
  EXPECT_EQ(reads.back(), "sys cmd plain\r");
}

// A handler that runs while an operation pumps events cannot start a second one on the session.
TEST_F(TTelnet3Test, AnOperationStartedFromAHandlerWhileOneRunsIsRefused) {
  Start("login-style = none\n");
  ASSERT_TRUE(session.Connect(params));
  bool nestedCommand = true, nestedConnect = true;
  std::string nestedReply = "untouched";
  QTimer::singleShot(150, [&] {
    nestedCommand = session.SendCommand("sys cmd nested", nestedReply);
    nestedConnect = session.Connect(params);
  });
  std::string reply;
  ASSERT_TRUE(session.SendCommand("slow", reply));
  EXPECT_NE(reply.find("done"), std::string::npos) << reply;
  EXPECT_FALSE(nestedCommand);
  EXPECT_FALSE(nestedConnect);
  EXPECT_EQ(nestedReply, "untouched");
  EXPECT_EQ(console->Journal().Received(), "slow\r");
  EXPECT_EQ(console->SessionCount(), 1u);
  // Once the operation ended the session takes the next one.
  ASSERT_TRUE(session.SendCommand("sys cmd next", reply));
  EXPECT_NE(reply.find("OK"), std::string::npos);
}

// Wi-Fi and powerline keys in the commands and in their echoed replies never reach the log.
TEST_F(TTelnet3Test, KeysInCommandsAndRepliesAreCutFromTheLog) {
  state->WlanKey = "WifiK3yValue";
  state->Nmk = "PlcNmkK3yValue";
  Start("login-style = none\necho = yes\n");
  ASSERT_TRUE(session.Connect(params));
  std::string reply;
  ASSERT_TRUE(session.SendCommand("sys cmd wlan key WifiK3yValue", reply));
  EXPECT_NE(reply.find("WifiK3yValue"), std::string::npos) << "the device echoes the line";
  ASSERT_TRUE(session.SendCommand("sys cmd plc nmk PlcNmkK3yValue", reply));
  EXPECT_NE(Log().find("Telnet3_command: sys cmd wlan key"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("WifiK3yValue"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("PlcNmkK3yValue"), std::string::npos) << Log();
}

TEST_F(TTelnet3Test, SendCommandRSurvivesADroppedLine) {
  Start("login-style = login-password\ndrop-on-line = 1\n");
  ASSERT_TRUE(session.Connect(params));
  std::string reply;
  EXPECT_TRUE(session.SendCommandR("show version", reply, 3000));
  EXPECT_NE(reply.find("Product model : R-5300"), std::string::npos);
  EXPECT_EQ(console->SessionCount(), 2u);
}

}  // namespace ttelnet3_test
