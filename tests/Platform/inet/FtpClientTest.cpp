/*
 * Tests FtpClient against a real FTP server: a Python script started by QProcess for each test,
 * serving the `served` temporary directory with fixed credentials, while the `local` directory
 * holds the client's files. SetUp reads the server's port from the first line it prints and then
 * configures the client, and TearDown disconnects before the server is killed. The server writes
 * the commands it receives to stderr, and ServerLog gathers that output so tests can check which
 * FTP commands were sent and which never were. Tests without the fixture use a SilentListener that
 * never greets, to check time-outs and stop callbacks, and CallPumping is checked for running Qt
 * events during a blocking call.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/Platform/inet/LoopbackPorts.h"
#include "Platform/inet/BlockingCall.h"
#include "Platform/inet/FtpClient.h"
#include "tests/BuildPaths.h"

using platform::inet::FtpClient;
using platform::inet::FtpError;

namespace {

// Binary mode keeps CR and LF bytes as they are, so contents can be compared byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream truncates any existing file and closes when the statement ends, so the file
// is complete before the next step.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte value, line ends of both kinds included: a text-mode transfer would change them.
std::string BinaryBytes() {
  // 64 rounds of the values 0 to 255 give 16384 bytes; the four line-end bytes make 16388.
  std::string bytes;
  for (int round = 0; round < 64; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes + "\r\n\n\r";
}

class FtpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(served.isValid() && local.isValid());
    server.start("/usr/bin/python3",
                 {QString(build_paths::kSourceDir) + "/tests/Platform/inet/ftp_server.py",
                  served.path(), "admin", "s3cret"});
    // Only the launch of python3 is confirmed here; a script that cannot run shows up as the
    // missing output below.
    ASSERT_TRUE(server.waitForStarted(5000))
        << "python3-pyftpdlib is needed (scripts/install-deps)";
    // The server names its port once Python has loaded pyftpdlib, which on a machine loaded with
    // many other tests has taken more than ten seconds.
    ASSERT_TRUE(server.waitForReadyRead(60000)) << server.readAllStandardError().toStdString();
    // toUInt gives 0 for anything that is not a number, which the next assertion catches.
    port = static_cast<std::uint16_t>(server.readLine().trimmed().toUInt());
    ASSERT_NE(port, 0);
    ftp.SetHost("127.0.0.1");
    ftp.SetPort(port);
    ftp.SetUser("admin");
    ftp.SetPassword("s3cret");
    // Both limits are bounded, so a stuck server fails the test instead of hanging it.
    ftp.SetConnectTimeoutMs(5000);
    ftp.SetCallTimeoutMs(20000);
  }

  void TearDown() override {
    ftp.Disconnect();
    server.kill();
    server.waitForFinished(5000);
  }

  // What the server has logged, once `until` shows up in it (or after a few seconds).
  std::string ServerLog(const std::string& until) {
    // At most 50 waits of 100 ms, about five seconds, ending as soon as `until` appears; `log`
    // keeps growing across calls within one test.
    for (int i = 0; i < 50 && log.find(until) == std::string::npos; ++i) {
      server.waitForReadyRead(100);
      log += server.readAllStandardError().toStdString();
    }
    return log;
  }

  std::filesystem::path Served(const std::string& name) const {
    return std::filesystem::path(served.path().toStdString()) / name;
  }
  std::filesystem::path Local(const std::string& name) const {
    return std::filesystem::path(local.path().toStdString()) / name;
  }

  QTemporaryDir served, local;
  QProcess server;
  std::uint16_t port = 0;
  std::string log;
  FtpClient ftp;
};

TEST_F(FtpClientTest, LogsInWithTheRightPasswordOnly) {
  EXPECT_TRUE(ftp.Login());
  EXPECT_TRUE(ftp.Connected());
  ftp.Disconnect();
  EXPECT_FALSE(ftp.Connected());

  // After a refused login the client must not count as connected, and its error must mention the
  // login.
  ftp.SetPassword("wrong");
  EXPECT_FALSE(ftp.Login());
  EXPECT_FALSE(ftp.Connected());
  EXPECT_NE(ftp.LastError().find("login"), std::string::npos) << ftp.LastError();
}

TEST_F(FtpClientTest, UploadsInBinaryReplacingTheRemoteFileOverPassiveModeWithoutEpsv) {
  // The old remote file is longer than the new data, so only a transfer that replaces the file
  // leaves exactly the new bytes; an append or an overwrite in place would keep the old tail.
  WriteFile(Served("ras"), "an older and much longer image that must not survive the upload");
  WriteFile(Local("ras.bin"), BinaryBytes());
  ftp.Put(Local("ras.bin"), "ras");
  EXPECT_EQ(ReadFile(Served("ras")), BinaryBytes());

  WriteFile(Local("rom-0"), "config");
  ftp.Put(Local("rom-0"), "ROM-0");
  EXPECT_EQ(ReadFile(Served("ROM-0")), "config");

  // Waiting for the second STOR means the log covers both uploads before it is searched.
  const std::string commands = ServerLog("<- STOR ROM-0");
  EXPECT_NE(commands.find("PASV"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("EPSV"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("APPE"), std::string::npos) << commands;
}

TEST_F(FtpClientTest, AMissingLocalFileIsAnErrorBeforeAnyTransfer) {
  EXPECT_THROW(ftp.Put(Local("absent.bin"), "ras"), FtpError);
  // The server directory stays untouched when the local file is missing.
  EXPECT_FALSE(std::filesystem::exists(Served("ras")));
}

TEST_F(FtpClientTest, DownloadsIntoANewFileOnly) {
  WriteFile(Served("rom-0"), BinaryBytes());
  ftp.Get("rom-0", Local("rom-0"));
  EXPECT_EQ(ReadFile(Local("rom-0")), BinaryBytes());

  WriteFile(Local("kept"), "mine");
  // Get never overwrites an existing local file, and its contents must survive the refusal.
  EXPECT_THROW(ftp.Get("rom-0", Local("kept")), FtpError);
  EXPECT_EQ(ReadFile(Local("kept")), "mine");
}

TEST_F(FtpClientTest, AFailedDownloadLeavesNoLocalFileSoItCanBeTriedAgain) {
  // Without a partial file left behind, the retry below is not blocked by Get refusing to
  // overwrite.
  EXPECT_THROW(ftp.Get("config.gz", Local("config.gz")), FtpError);
  EXPECT_FALSE(std::filesystem::exists(Local("config.gz")));

  WriteFile(Served("config.gz"), "gz");
  ftp.Get("config.gz", Local("config.gz"));
  EXPECT_EQ(ReadFile(Local("config.gz")), "gz");
}

TEST_F(FtpClientTest, NamesWithLineBreaksAreRefused) {
  WriteFile(Local("f"), "x");
  // A CR LF in a name or password could carry a second command; the log check below shows that
  // neither reached the server.
  EXPECT_THROW(ftp.Put(Local("f"), "ras\r\nDELE rom-0"), FtpError);
  ftp.SetPassword("s3cret\r\nSITE x");
  EXPECT_FALSE(ftp.Login());
  ftp.SetPassword("s3cret");
  // Waiting for PASS in the log ensures the earlier refused calls would already appear if they had
  // been sent.
  ASSERT_TRUE(ftp.Login());
  const std::string commands = ServerLog("<- PASS");
  EXPECT_EQ(commands.find("SITE"), std::string::npos) << commands;
  EXPECT_EQ(commands.find("DELE"), std::string::npos) << commands;
}

// A server that takes the connection but never greets: every call still ends.
TEST(FtpClientBoundTest, ASilentServerEndsTheCallWithinItsTimeOut) {
  // A queue of 4 takes the connection, but nothing ever accepts it, so no greeting arrives.
  SilentListener listener(4);
  FtpClient ftp;
  ftp.SetHost("127.0.0.1");
  ftp.SetPort(listener.Port());
  ftp.SetConnectTimeoutMs(500);
  ftp.SetCallTimeoutMs(1500);
  EXPECT_FALSE(ftp.Login());
  EXPECT_FALSE(ftp.LastError().empty());
}

// A server that takes the connection and never greets, and a stop that comes while the call
// waits for it (from the third time it is asked): the call ends as stopped, not at its time-outs,
// whether it runs from the Qt main thread (asked between rounds of events) or from another one
// (asked by the transfer itself).
struct StopCase {
  const char* name;
  bool fromMainThread;
};

class FtpClientStop : public testing::TestWithParam<StopCase> {};

TEST_P(FtpClientStop, AStopEndsTheWaitForASilentServer) {
  SilentListener listener(4);
  FtpClient ftp;
  ftp.SetHost("127.0.0.1");
  ftp.SetPort(listener.Port());
  // Both limits are far longer than the test runs, so only the stop can end the call.
  ftp.SetConnectTimeoutMs(10000);
  ftp.SetCallTimeoutMs(60000);
  // The callback may run on the thread doing the transfer, hence the atomic; it reports a stop
  // from the third call on.
  std::atomic<int> asked{0};
  ftp.SetStop([&] { return ++asked >= 3; });
  bool loggedIn = true;
  if (GetParam().fromMainThread)
    loggedIn = ftp.Login();
  else
    std::thread([&] { loggedIn = ftp.Login(); }).join();
  EXPECT_FALSE(loggedIn);
  // A listener did take the connection, so the failure counts as stopped and not as finding no
  // server.
  EXPECT_TRUE(ftp.LastCallStopped());
  EXPECT_NE(ftp.LastError().find("stopped"), std::string::npos) << ftp.LastError();
  EXPECT_FALSE(ftp.LastFailureFoundNoServer());
}

INSTANTIATE_TEST_SUITE_P(Threads, FtpClientStop,
                         testing::Values(StopCase{"MainThread", true}, StopCase{"Worker", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs the QCoreApplication created by the test main on this thread.
TEST(CallPumpingTest, TheMainThreadHandlesItsEventsDuringTheCall) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // Over the 300 ms sleep, the 10 ms timer ticks only if CallPumping handles events while the
  // callable runs.
  timer.start(10);
  const int result = platform::inet::CallPumping([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 7;
  });
  EXPECT_EQ(result, 7);
  EXPECT_GT(ticks, 0);
  // An exception thrown by the callable reaches the caller with its type.
  EXPECT_THROW(platform::inet::CallPumping([]() -> int { throw FtpError("x"); }), FtpError);
}

}  // namespace
