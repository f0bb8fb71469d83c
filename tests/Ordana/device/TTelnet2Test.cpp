// The event-driven session against the simulated R-5300 menu console.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/device/ReplyLabels.h"
#include "Ordana/device/TDev.h"
#include "Ordana/device/TTelnet2.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

// The sample R-5300 console, with `extra` lines added to its device section (a login style given
// there replaces the menu).
devsim::DeviceProfile R5300(const std::string& extra = "") {
  std::ifstream in(std::string(DEVSIM_MODEL_PROFILE_DIR) + "/R-5300.profile");
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  const auto device = profile.find("[device]\n");
  profile.insert(device + 9, extra);
  if (extra.find("login-style") != std::string::npos)
    profile.erase(profile.find("login-style = menu"), 18);
  return devsim::DeviceProfile::Parse(profile);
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

  void Start(const std::string& extra = "") {
    device = std::make_unique<devsim::ConsoleServer>(R5300(extra));
    device->Start();
    session = std::make_unique<TTelnet2>(*state, 1500);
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
    QElapsedTimer bound;
    bound.start();
    while (!done() && bound.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
  }
  bool PumpUntilEvent(const std::string& event) {
    return PumpUntil([&] { return events.find(event) != std::string::npos; });
  }

  TDev dev;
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
  // The reply to the last line does not end the batch a second time.
  ASSERT_TRUE(PumpUntil([&] { return dataCount > dataAtFinish; }));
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

TEST_F(TTelnet2Test, ADropWhileBusyIsError999ThenDisconnected) {
  Start("drop-on-line = 1\n");
  ASSERT_TRUE(session->SendCommands({"sys stdio", "show version"}));
  ASSERT_TRUE(PumpUntilEvent("disconnected;"));
  EXPECT_EQ(events, "error 999;disconnected;");
}

TEST_F(TTelnet2Test, ASilentDeviceEndsInTimeout) {
  Start("login-style = silent\n");
  ASSERT_TRUE(session->SendCommands({"sys stdio"}));
  ASSERT_TRUE(PumpUntilEvent("timeout;"));
  EXPECT_EQ(events, "timeout;");
}

TEST_F(TTelnet2Test, MaskedValuesReachTheStateAndTheBoundEndsAPromptWithoutThem) {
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
  session = std::make_unique<TTelnet2>(*state, 1500);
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

}  // namespace
