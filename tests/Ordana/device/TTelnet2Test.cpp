// The event-driven session against the simulated R-5300 menu console.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/WaitServices.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace ttelnet2_test {

// The sample R-5300 console, with `extra` lines added to its device section (a login style given
// there replaces the menu) and `commands` sections after its own.
devsim::DeviceProfile R5300(const std::string& extra = "", const std::string& commands = "") {
  std::ifstream in(std::string(build_paths::kDevsimModelProfileDir) + "/R-5300.profile");
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  const auto device = profile.find("[device]\n");
  profile.insert(device + 9, extra);
  if (extra.find("login-style") != std::string::npos)
    profile.erase(profile.find("login-style = menu"), 18);
  return devsim::DeviceProfile::Parse(profile + "\n" + commands);
}

class TTelnet2Test : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    EnsureQtApp();
    InitReplyLabels();
    dev.IP = "127.0.0.1";
    dev.Password = "6381";
    state->CurrentDevice = &dev;
  }

  void Start(const std::string& extra = "", const std::string& commands = "") {
    device = std::make_unique<devsim::ConsoleServer>(R5300(extra, commands));
    device->Start();
    session = std::make_unique<TTelnet2>(*state, timeoutMs);
    session->SetPort(device->Port());
    session->OnFinish = [this] {
      events += "finish;";
      dataAtFinish = dataCount;
    };
    session->OnLoginFailed = [this] { events += "login-failed;"; };
    session->OnError = [this](int code) { events += "error " + std::to_string(code) + ";"; };
    session->OnData = [this] { ++dataCount; };
    session->OnTimeout = [this] { events += "timeout;"; };
    session->OnDisconnected = [this] { events += "disconnected;"; };
  }

  // Pumps events until `done` holds; the bound only keeps a broken session from hanging the run.
  template <class Done>
  bool PumpUntil(Done done) {
    return PumpEventsUntil(done, 20000);
  }
  bool PumpUntilEvent(const std::string& event) {
    return PumpUntil([&] { return events.find(event) != std::string::npos; });
  }

  TDev dev;
  // Long enough for a machine running many tests at once; the tests that wait for the time-out
  // set a short one.
  int timeoutMs = 15000;
  static constexpr int kShortTimeoutMs = 1500;
  std::unique_ptr<devsim::ConsoleServer> device;
  std::unique_ptr<TTelnet2> session;
  std::string events;
  int dataCount = 0;
  int dataAtFinish = -1;
};

TEST_F(TTelnet2Test, LogsInThroughTheMenuAndSendsOneLinePerPrompt) {
  Start();
  ASSERT_TRUE(session->SendCommands({"sys stdio", "show version"}));
  ASSERT_TRUE(PumpUntilEvent("finish;"));
  ASSERT_TRUE(device->Journal().WaitFor("show version\r", std::chrono::seconds(5)));
  EXPECT_EQ(device->Journal().Received(1), "6381\r24\r8\rsys stdio\rshow version\r");
  // Each line went out on its own, after the prompt that answered the one before.
  std::vector<std::string> reads;
  for (const auto& entry : device->Journal().Entries()) reads.push_back(entry.bytes);
  ASSERT_GE(reads.size(), 3u);
  EXPECT_EQ(reads[reads.size() - 2], "sys stdio\r");
  EXPECT_EQ(reads.back(), "show version\r");
  // The batch ends with the reply to the last line (the login's prompt and each line's came
  // first), and only once.
  EXPECT_EQ(dataAtFinish, 3);
  PumpEventsFor(500);
  EXPECT_EQ(events, "finish;");
  EXPECT_TRUE(session->Connected());
}

TEST_F(TTelnet2Test, ARefusedPasswordEndsInLoginFailed) {
  dev.Password = "wrong";
  Start();
  ASSERT_TRUE(session->SendCommands({"sys stdio"}));
  ASSERT_TRUE(PumpUntilEvent("login-failed;"));
  EXPECT_FALSE(session->Connected());
  EXPECT_EQ(device->Journal().Received().find("sys stdio"), std::string::npos);
}

// The console asks for the password again after a refused one: in the same write, in writes of
// their own (the blind "24" and "8" are refused too), or with its first prompt cut in two reads.
// Each way the session sees the refusal at once, long before its time-out.
TEST_F(TTelnet2Test, ARefusedPasswordIsSeenWhereverTheReadsCutThePrompts) {
  timeoutMs = 20000;
  const std::pair<const char*, std::string> consoles[] = {
      {"both prompts in one write", ""},
      {"each prompt in a write of its own",
       "refusal = \"Password: \"\nanswer-delay = 100\nlogin-attempts = 5\n"},
      {"the first prompt cut in two writes",
       "prompt-mode = split\nrefusal = \"Password: \"\nanswer-delay = 100\nlogin-attempts = 5\n"},
  };
  for (const auto& [name, extra] : consoles) {
    SCOPED_TRACE(name);
    events.clear();
    dev.Password = "wrong";
    Start(extra);
    ASSERT_TRUE(session->SendCommands({"sys stdio"}));
    QElapsedTimer took;
    took.start();
    PumpUntil([&] { return events.find("login-failed;") != std::string::npos; });
    EXPECT_EQ(events, "disconnected;login-failed;");
    EXPECT_LT(took.elapsed(), timeoutMs / 2) << "the refusal waited for the time-out";
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(device->Journal().Received().find("sys stdio"), std::string::npos);
  }
}

// A cancel in the pause before the batch sends nothing and opens no connection; one in the pause
// before a later line ends the batch there: that line never goes out, the session closes and the
// step hears it at once, not at the time-out.
TEST_F(TTelnet2Test, ACancelInAPauseEndsTheBatchThere) {
  timeoutMs = 20000;
  Start();
  pump.onPump = [this](int pumps) {
    if (pumps == 5) state->CancelRequested = true;
  };
  EXPECT_FALSE(session->SendCommands({"sys stdio", "show version"}));
  PumpEventsFor(300);
  EXPECT_EQ(device->Journal().Received(), "");
  EXPECT_FALSE(session->Connected());
  EXPECT_EQ(events, "");

  state->CancelRequested = false;
  pump.onPump = [this](int) {
    if (device->Journal().Received().find("sys stdio\r") != std::string::npos)
      state->CancelRequested = true;
  };
  ASSERT_TRUE(session->SendCommands({"sys stdio", "show version", "sys atsh"}));
  QElapsedTimer took;
  took.start();
  ASSERT_TRUE(PumpUntil([&] { return events.find("error") != std::string::npos; }));
  EXPECT_LT(took.elapsed(), timeoutMs / 2);
  EXPECT_EQ(events, "disconnected;error " + std::to_string(TTelnet2::kCancelled) + ";");
  EXPECT_FALSE(session->CommandsPending());
  EXPECT_FALSE(session->Busy());
  EXPECT_FALSE(session->Connected());
  EXPECT_EQ(device->Journal().Received().find("show version"), std::string::npos);
}

TEST_F(TTelnet2Test, ADropWhileBusyIsError999ThenDisconnected) {
  Start("drop-on-line = 1\n");
  ASSERT_TRUE(session->SendCommands({"sys stdio", "show version"}));
  ASSERT_TRUE(PumpUntilEvent("disconnected;"));
  EXPECT_EQ(events, "error 999;disconnected;");
}

TEST_F(TTelnet2Test, ASilentDeviceEndsInTimeout) {
  timeoutMs = kShortTimeoutMs;
  Start("login-style = silent\n");
  ASSERT_TRUE(session->SendCommands({"sys stdio"}));
  ASSERT_TRUE(PumpUntilEvent("timeout;"));
  // The time-out closes the session first, so nothing follows it.
  EXPECT_EQ(events, "disconnected;timeout;");
  EXPECT_FALSE(session->Connected());
}

TEST_F(TTelnet2Test, MaskedValuesReachTheStateAndTheBoundEndsAPromptWithoutThem) {
  timeoutMs = 5000;  // the second prompt waits for it
  Start();
  std::vector<bool> values;
  session->OnValues = [&](bool found) { values.push_back(found); };
  const std::vector<std::string> labels{ReplyLabels.BootbaseVersion, ReplyLabels.RomFileVersion};
  session->SendWithMasks("sys atsh", labels);
  ASSERT_TRUE(PumpUntil([&] { return !values.empty(); }));
  EXPECT_EQ(values, std::vector<bool>{true});
  EXPECT_EQ(state->BootbaseVersion, "V1.01 | 01/01/2008");
  EXPECT_EQ(state->RomFileVersion, "1A");
  session->SendWithMasks("sys stdio", labels);
  ASSERT_TRUE(PumpUntilEvent("timeout;"));
  EXPECT_EQ(values, std::vector<bool>{true});
}

// A console that asks for a login name first gets the password there; its echo, split across two
// chunks, must still not reach the log.
TEST_F(TTelnet2Test, APasswordEchoedAsTheLoginNameIsCutFromTheLogEvenWhenSplit) {
  FakeDevice facts;
  facts.password = "Sekr3tPw";
  state->DeviceFacts = &facts;
  dev.Password = "Sekr3tPw";
  QTcpServer console;
  ASSERT_TRUE(console.listen(QHostAddress::LocalHost));
  QTcpSocket* peer = nullptr;
  QByteArray typed;
  QObject::connect(&console, &QTcpServer::newConnection, [&] {
    peer = console.nextPendingConnection();
    peer->write("Login: ");
    QObject::connect(peer, &QTcpSocket::readyRead, [&] {
      const bool first = typed.isEmpty();
      typed += peer->readAll();
      if (!first || !typed.contains('\r')) return;
      peer->write("Sekr");
      peer->flush();
      QTimer::singleShot(100, peer, [&] { peer->write("3tPw\r\nPassword: "); });
    });
  });
  session = std::make_unique<TTelnet2>(*state, kShortTimeoutMs);
  session->SetPort(console.serverPort());
  session->OnTimeout = [this] { events += "timeout;"; };
  ASSERT_TRUE(session->SendCommands({"sys stdio"}));
  ASSERT_TRUE(PumpUntilEvent("timeout;"));
  session.reset();
  const std::string log = ReadPlain("LOG.TXT");
  EXPECT_NE(log.find("Login: "), std::string::npos);
  EXPECT_NE(log.find("Password: "), std::string::npos);
  EXPECT_EQ(log.find("Sekr"), std::string::npos) << log;
  EXPECT_EQ(log.find("3tPw"), std::string::npos) << log;
}

// Wi-Fi and powerline keys typed into the console and echoed back never reach the raw log.
TEST_F(TTelnet2Test, KeysTypedAndEchoedAreCutFromTheLog) {
  state->WlanKey = "WifiK3yValue";
  state->Nmk = "PlcNmkK3yValue";
  Start("echo = yes\n");
  ASSERT_TRUE(session->SendCommands({"wlan key WifiK3yValue", "plc nmk PlcNmkK3yValue"}));
  ASSERT_TRUE(PumpUntilEvent("finish;"));
  ASSERT_TRUE(PumpUntil([&] { return ReadPlain("LOG.TXT").find("plc nmk") != std::string::npos; }));
  const std::string log = ReadPlain("LOG.TXT");
  EXPECT_NE(log.find("wlan key"), std::string::npos) << log;
  EXPECT_EQ(log.find("WifiK3yValue"), std::string::npos) << log;
  EXPECT_EQ(log.find("PlcNmkK3yValue"), std::string::npos) << log;
}

// A password with a line end in it would type lines of its own into the console ("sys reboot"
// ran on the device): the session refuses it as a failed login and sends nothing, also for the
// password it sets back after a configuration reset.
struct CredentialCase {
  const char* name;
  const char* devicePassword;
  const char* factoryPassword;
  bool reset;
};

void PrintTo(const CredentialCase& c, std::ostream* out) { *out << c.name; }

class TTelnet2Credentials : public TTelnet2Test,
                            public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(TTelnet2Credentials, AControlCharacterIsALoginFailureWithNothingSent) {
  const CredentialCase& c = GetParam();
  dev.Password = c.devicePassword;
  state->FactoryPassword = c.factoryPassword;
  state->FactoryPasswordReset = c.reset;
  Start();
  ASSERT_TRUE(session->SendCommands({"sys stdio"}));
  ASSERT_TRUE(PumpUntilEvent("login-failed;"));
  EXPECT_EQ(events, "login-failed;");
  EXPECT_EQ(device->SessionCount(), 0u);
  EXPECT_EQ(device->Journal().Received(), "");
  EXPECT_FALSE(session->Connected());
  // Nothing was changed on the device, so the next login still owes the password reset.
  EXPECT_EQ(state->FactoryPasswordReset, c.reset);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, TTelnet2Credentials,
    ::testing::Values(CredentialCase{"DevicePasswordWithCr", "6381\rsys reboot", "6381", false},
                      CredentialCase{"DevicePasswordWithLf", "6381\nsys reboot", "6381", false},
                      CredentialCase{"PasswordSetBackAfterReset", "Lock3d\rsys reboot", "6381",
                                     true},
                      CredentialCase{"FactoryPasswordWithCr", "Lock3d", "6381\rsys reboot", true}));

// The wizard's own event loop and waits, as in the program: events are handled inside the pause
// before each line, so a prompt that arrives there could release a second line.
class TTelnet2RealPump : public TTelnet2Test {
 protected:
  void SetUp() override {
    TTelnet2Test::SetUp();
    InstallEventPump(nullptr);
    InstallClock(nullptr);
  }
  void TearDown() override {
    InstallEventPump(&pump);
    InstallClock(&clock);
  }
  // When the device received each of `lines` (in the order given), from its journal.
  std::vector<std::chrono::milliseconds> Arrivals(const std::vector<std::string>& lines) {
    std::vector<std::chrono::milliseconds> at;
    for (const auto& entry : device->Journal().Entries())
      if (at.size() < lines.size() && entry.bytes.find(lines[at.size()]) != std::string::npos)
        at.push_back(entry.at);
    return at;
  }
};

// A password-only console answers the blind "24" and "8" with a prompt each, 100 ms apart: none
// of them may release a queued line, and each line goes out only after the reply to the one
// before, however long that takes.
TEST_F(TTelnet2RealPump, OneLineInFlightOnAPasswordOnlyConsoleThatAnswersSlowly) {
  timeoutMs = 20000;
  Start("login-style = password-only\nanswer-delay = 100\n",
        "[command wan slow]\ndelay = 600\nreply = done\n");
  std::string journalAtFinish;
  session->OnFinish = [&] {
    events += "finish;";
    journalAtFinish = device->Journal().Received(1);
  };
  ASSERT_TRUE(session->SendCommands({"wan slow", "show version", "sys atsh"}));
  ASSERT_TRUE(PumpUntilEvent("finish;"));
  EXPECT_EQ(device->Journal().Received(1), "6381\r24\r8\rwan slow\rshow version\rsys atsh\r");
  const auto at = Arrivals({"8\r", "wan slow\r", "show version\r", "sys atsh\r"});
  ASSERT_EQ(at.size(), 4u);
  // The login's three answers take 300 ms; "wan slow" 700 ms, "show version" 100 ms.
  EXPECT_GE(at[1] - at[0], std::chrono::milliseconds(300));
  EXPECT_GE(at[2] - at[1], std::chrono::milliseconds(700));
  EXPECT_GE(at[3] - at[2], std::chrono::milliseconds(100));
  EXPECT_EQ(journalAtFinish, device->Journal().Received(1));
  EXPECT_EQ(events, "finish;");
}

// A time-out ends the batch: the session closes, the lines left never reach the device and no
// event of the batch follows OnTimeout.
TEST_F(TTelnet2RealPump, ATimeoutDropsTheLinesLeftAndClosesTheSession) {
  timeoutMs = kShortTimeoutMs;
  Start("", "[command wan slow]\ndelay = 2500\nreply = done\n");
  ASSERT_TRUE(session->SendCommands({"wan slow", "show version"}));
  ASSERT_TRUE(PumpUntilEvent("timeout;"));
  EXPECT_FALSE(session->Connected());
  EXPECT_FALSE(session->CommandsPending());
  // Longer than the device's delay: a session still open would have sent the next line by now.
  PumpEventsFor(2500);
  EXPECT_EQ(device->Journal().Received().find("show version"), std::string::npos)
      << device->Journal().Received();
  EXPECT_EQ(events.substr(events.find("timeout;")), "timeout;") << events;
}

// Terminal codes in the device's output reach the log escaped, never as codes a terminal runs.
TEST_F(TTelnet2Test, TerminalCodesFromTheDeviceAreEscapedInTheLog) {
  Start("", "[command wan codes]\nreply = \"\\x1b]0;owned\\x07\\x1b[2Jcleared\\x08\\tend\"\n");
  ASSERT_TRUE(session->SendCommands({"wan codes"}));
  ASSERT_TRUE(PumpUntilEvent("finish;"));
  ASSERT_TRUE(PumpUntil([&] { return ReadPlain("LOG.TXT").find("end") != std::string::npos; }));
  const std::string log = ReadPlain("LOG.TXT");
  EXPECT_NE(log.find("\\x1b]0;owned\\x07\\x1b[2Jcleared\\x08\tend"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x07'), std::string::npos);
}

}  // namespace ttelnet2_test
