// The console scopes against the simulated device: every path out of a scope leaves the device
// with the exit command, a kept blocking session stays open, and the connect policy's rounds,
// waits and probe are what the device sees.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/LineSender.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/engine/StepServices.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace console_scope_test {

const char* kCommands = R"(
[command show version]
reply = Product model : R-5300
[command sys atsh]
reply = RAS version : 1.0
[command slow]
delay = 2000
reply = done
[command hang]
action = drop
[command mute]
reply = working
prompt-mode = none
[command sys quit]
action = close
)";

// Records the waits asked for; a cancelled wait answers false.
class RecordedWaits : public IStepWaits {
 public:
  bool Wait(int milliseconds) override {
    asked.push_back(milliseconds);
    return !cancelled;
  }
  void SleepNoPump(int milliseconds) override { asked.push_back(milliseconds); }
  QDateTime Now() override { return QDateTime::currentDateTime(); }
  std::vector<int> asked;
  bool cancelled = false;
};

class ConsoleScopeTest : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // Into the test's own registry, which the fixture has just made the current one.
    ASSERT_EQ(QProcess::execute(build_paths::kRegsvr32, {"/s", build_paths::kKestrum}), 0);
    device.IP = "127.0.0.1";
    device.Password = "6381";
  }
  void Start(const std::string& style) {
    console = std::make_unique<devsim::ConsoleServer>(
        devsim::DeviceProfile::Parse("[device]\nlogin-style = " + style + "\n" + kCommands));
    console->Start();
    kestrum = std::make_unique<TOvTel>("6381");
    kestrum->SetPort(console->Port());
    blocking.SetPort(console->Port());
    devices.kestrum = kestrum.get();
    devices.blocking = &blocking;
  }
  ConsoleSessions Consoles() { return ConsoleSessions(devices, waits); }
  // What the device received over its first session, once the session's last line is in.
  std::string Received(unsigned session = 1) {
    console->Journal().WaitFor("sys quit\r", std::chrono::seconds(10));
    return console->Journal().Received(session);
  }

  TDev device;
  RecordedWaits waits;
  DeviceContext devices;
  std::unique_ptr<devsim::ConsoleServer> console;
  std::unique_ptr<TOvTel> kestrum;
  TTelnet3R blocking;
};

enum class Leave { Outcome, Error, Cancel };

struct LeaveCase {
  const char* name;
  Leave leave;
};

class ScopeLeaves : public ConsoleScopeTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  // Runs the body the way a step would, leaving by the case's path.
  template <class Scope>
  void Use(Scope& scope, const std::function<void(Scope&)>& send) {
    send(scope);
    switch (GetParam().leave) {
      case Leave::Outcome:
        return;
      case Leave::Error:
        throw std::runtime_error("a failing step");
      case Leave::Cancel:
        // The user's cancel: the step's next wait reports it and the step ends there.
        waits.cancelled = true;
        if (!waits.Wait(5000)) return;
        ADD_FAILURE() << "the cancelled wait went on";
    }
  }
};

TEST_P(ScopeLeaves, TheKestrumConsoleSendsTheExitCommandAndDisconnects) {
  Start("login-password");
  try {
    KestrumConsole scope = Consoles().OpenKestrum(device, {.exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    Use<KestrumConsole>(scope, [](KestrumConsole& s) {
      std::string reply;
      s.Send("show version", 5000, reply);
    });
  } catch (const std::runtime_error&) {
    EXPECT_EQ(GetParam().leave, Leave::Error);
  }
  EXPECT_FALSE(kestrum->Connected());
  const std::string received = Received();
  EXPECT_EQ(received.substr(received.size() - 9), "sys quit\r") << received;
  EXPECT_EQ(received.find("admin\r6381\rshow version\r"), 0u) << received;
}

// A pager's "next page": the line end alone reaches the device as one CR, nothing more, and its
// reply is read up to the prompt; an empty command still sends nothing.
TEST_F(ConsoleScopeTest, ALineEndAloneReachesTheDeviceAsOneCr) {
  Start("login-password");
  {
    KestrumConsole scope = Consoles().OpenKestrum(device, {.exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    std::string reply;
    EXPECT_EQ(scope.Send("", 5000, reply), 0);
    EXPECT_EQ(scope.SendLineEnd(5000, reply), 0);
    EXPECT_EQ(reply, "\r\nras> ");
    EXPECT_EQ(scope.Send("show version", 5000, reply), 0);
    EXPECT_NE(reply.find("R-5300"), std::string::npos) << "no reply is one behind: " << reply;
  }
  EXPECT_EQ(Received().find("admin\r6381\r\rshow version\r"), 0u) << Received();
}

TEST_P(ScopeLeaves, TheBlockingConsoleSendsTheExitCommandAndDisconnects) {
  Start("login-password");
  try {
    BlockingConsole scope =
        Consoles().OpenBlocking(device, 2000, {.attempts = 1, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    Use<BlockingConsole>(scope, [](BlockingConsole& s) {
      std::string reply;
      s.Send("show version", reply);
    });
  } catch (const std::runtime_error&) {
    EXPECT_EQ(GetParam().leave, Leave::Error);
  }
  EXPECT_FALSE(blocking.IsConnected());
  const std::string received = Received();
  EXPECT_EQ(received.substr(received.size() - 9), "sys quit\r") << received;
}

INSTANTIATE_TEST_SUITE_P(Paths, ScopeLeaves,
                         ::testing::Values(LeaveCase{"Outcome", Leave::Outcome},
                                           LeaveCase{"Error", Leave::Error},
                                           LeaveCase{"Cancel", Leave::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameters step hands its session on to the device set-up: nothing is sent to leave.
TEST_F(ConsoleScopeTest, AKeptBlockingConsoleStaysConnectedForTheNextStep) {
  Start("login-password");
  {
    BlockingConsole scope =
        Consoles().OpenBlocking(device, 2000, {.attempts = 1, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    scope.Keep();
  }
  EXPECT_TRUE(blocking.IsConnected());
  {
    // The next step's scope goes on in the same connection.
    BlockingConsole next =
        Consoles().OpenBlocking(device, 2000, {.attempts = 1, .exitCommand = "sys quit"});
    ASSERT_TRUE(next);
    std::string reply;
    EXPECT_TRUE(next.Send("show version", reply));
  }
  EXPECT_EQ(console->SessionCount(), 1u);
  const std::string received = Received();
  EXPECT_EQ(received.find("sys quit"), received.size() - 9) << "one exit, at the end: " << received;
  EXPECT_NE(received.find("show version\rsys quit\r"), std::string::npos) << received;
}

struct PolicyCase {
  const char* name;
  const char* style;  // the device's login style
  const char* password;
  ConnectPolicy policy;
  bool cancelled;  // the user cancels the first wait
  bool connected;
  unsigned sessions;       // connections the device saw
  std::vector<int> waits;  // the waits asked for, in order
};

void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

class KestrumPolicy : public ConsoleScopeTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(KestrumPolicy, RoundsAndWaitsAreThePolicys) {
  const PolicyCase& c = GetParam();
  Start(c.style);
  device.Password = c.password;
  waits.cancelled = c.cancelled;
  {
    KestrumConsole scope = Consoles().OpenKestrum(device, c.policy);
    EXPECT_EQ(static_cast<bool>(scope), c.connected);
  }
  EXPECT_EQ(console->SessionCount(), c.sessions);
  EXPECT_EQ(waits.asked, c.waits);
  EXPECT_FALSE(kestrum->Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, KestrumPolicy,
    ::testing::Values(
        PolicyCase{"FirstRoundAnswers",
                   "login-password",
                   "6381",
                   {.attempts = 2, .retries = 3, .retryDelayMs = 5000},
                   false,
                   true,
                   1,
                   {}},
        // The object's own attempts inside each round, then the rounds 500 ms apart.
        PolicyCase{"SilentDeviceEveryRound",
                   "silent",
                   "6381",
                   {.attempts = 2, .retries = 1, .retryDelayMs = 500},
                   false,
                   false,
                   4,
                   {500}},
        // A refused login is not tried again inside a round; each round tries it once.
        PolicyCase{"RefusedOncePerRound",
                   "login-password",
                   "wrong",
                   {.attempts = 2, .retries = 2, .retryDelayMs = 2000},
                   false,
                   false,
                   3,
                   {2000, 2000}},
        // A cancelled wait ends the retries.
        PolicyCase{"CancelEndsTheRetries",
                   "silent",
                   "6381",
                   {.attempts = 1, .retries = 3, .retryDelayMs = 5000},
                   true,
                   false,
                   1,
                   {5000}},
        PolicyCase{"WaitBeforeTheFirstConnect",
                   "login-password",
                   "6381",
                   {.attempts = 2, .waitBeforeMs = 3000},
                   false,
                   true,
                   1,
                   {3000}}),
    [](const auto& info) { return std::string(info.param.name); });

// The liveness probe goes out after the first round's connect, before anything of the step.
TEST_F(ConsoleScopeTest, TheProbeFollowsTheFirstConnect) {
  Start("login-password");
  {
    KestrumConsole scope = Consoles().OpenKestrum(
        device, {.probe = ConnectPolicy::Probe::AfterConnect, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
  }
  const std::string received = Received();
  EXPECT_EQ(received.find("admin\r6381\rsys atsh\r"), 0u) << received;
  EXPECT_EQ(received.substr(received.size() - 9), "sys quit\r") << received;
}

// A blocking connect that reports failure though the console is up is saved by the probe.
TEST_F(ConsoleScopeTest, TheBlockingProbeOnFailureCountsOnlyAnAnsweringConsole) {
  Start("silent");
  {
    BlockingConsole scope = Consoles().OpenBlocking(device, 500,
                                                    {.attempts = 1,
                                                     .retries = 1,
                                                     .probe = ConnectPolicy::Probe::OnFailure,
                                                     .exitCommand = "sys quit"});
    EXPECT_FALSE(scope);
  }
  // The first round and its probe, then one more connect after closing.
  EXPECT_EQ(console->SessionCount(), 2u);
  EXPECT_FALSE(blocking.IsConnected());
}

// A login loop as a policy: rounds of one refused login each after a pause, and the step's stop
// (which the waits themselves do not report, as with the exit flag) asked at every wait.
struct LoginLoopCase {
  const char* name;
  // The wait at which the step is to stop (0: never).
  std::size_t stopAtWait;
  unsigned sessions;
  std::vector<int> waits;
  bool cut;
};

void PrintTo(const LoginLoopCase& c, std::ostream* out) { *out << c.name; }

class BlockingLoginLoop : public ConsoleScopeTest,
                          public ::testing::WithParamInterface<LoginLoopCase> {};

TEST_P(BlockingLoginLoop, RoundsPauseAndAStopEndsThem) {
  const LoginLoopCase& c = GetParam();
  Start("login-password");
  device.Password = "wrong";
  const ConsoleSessions sessions(
      devices, waits, {}, [&] { return c.stopAtWait > 0 && waits.asked.size() >= c.stopAtWait; });
  {
    BlockingConsole scope = sessions.OpenBlocking(device, 2000,
                                                  {.attempts = 1,
                                                   .retries = 3,
                                                   .retryDelayMs = 30000,
                                                   .waitBeforeMs = 30000,
                                                   .waitBeforeStops = true,
                                                   .exitCommand = "sys quit"});
    EXPECT_FALSE(scope);
    EXPECT_EQ(scope.OpenCut(), c.cut);
  }
  EXPECT_EQ(console->SessionCount(), c.sessions);
  EXPECT_EQ(waits.asked, c.waits);
  EXPECT_FALSE(blocking.IsConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, BlockingLoginLoop,
    ::testing::Values(
        LoginLoopCase{"EveryRoundAfterItsPause", 0, 4, {30000, 30000, 30000, 30000}, false},
        // A stop during the first wait: nothing is connected.
        LoginLoopCase{"StopBeforeTheFirstLogin", 1, 0, {30000}, true},
        // A stop during a pause between rounds ends the loop there.
        LoginLoopCase{"StopBetweenRounds", 3, 2, {30000, 30000, 30000}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The step's stop comes once the device has taken the connection, which never shows a login
// prompt: the connect's wait ends there, and neither the round's other attempts nor its retries
// connect again.
TEST_F(ConsoleScopeTest, AStopEndsTheBlockingConnectsWaitForTheLogin) {
  Start("silent");
  const ConsoleSessions sessions(devices, waits, {}, [&] { return console->SessionCount() > 0; });
  {
    BlockingConsole scope = sessions.OpenBlocking(
        device, 5000, {.attempts = 2, .retries = 1, .exitCommand = "sys quit"});
    EXPECT_FALSE(scope);
    EXPECT_TRUE(scope.OpenCut());
  }
  EXPECT_EQ(console->SessionCount(), 1u);
  EXPECT_TRUE(waits.asked.empty()) << "no pause before a retry";
  EXPECT_NE(ReadPlain("LOG.TXT").find("Telnet3_stopped"), std::string::npos);
}

// The step's stop comes while the device is still working on a line (it never shows the prompt
// after it, or hangs up on it): a list that may stop ends there, before the line's time-out and
// the session's retries of a line with its own time-out, and the next line is never sent; a list
// the device must take whole reads the reply that comes and goes on.
struct StoppedLineCase {
  const char* name;
  const char* line;
  int timeOutMs;  // the list's
  consolelines::OnCancel onCancel;
  consolelines::SentLines::End end;
  unsigned sessions;
  // What the session logs of the stop (empty: nothing is stopped).
  const char* logged;
};

void PrintTo(const StoppedLineCase& c, std::ostream* out) { *out << c.name; }

class BlockingLineStop : public ConsoleScopeTest,
                         public ::testing::WithParamInterface<StoppedLineCase> {};

TEST_P(BlockingLineStop, AStopEndsTheWaitForTheReplyUnlessTheListIsTakenWhole) {
  using namespace consolelines;
  const StoppedLineCase& c = GetParam();
  Start("login-password");
  const std::string line = std::string(c.line) + "\r";
  const auto stop = [&] { return console->Journal().Received().find(line) != std::string::npos; };
  const ConsoleSessions sessions(devices, waits, {}, stop);
  SentLines sent;
  {
    BlockingConsole scope = sessions.OpenBlocking(device, 5000, {.attempts = 1});
    ASSERT_TRUE(scope);
    const SendPolicy policy{
        .onFailure = LineFailure::Stop, .timeOutMs = c.timeOutMs, .onCancel = c.onCancel};
    sent =
        SendLinesOver(scope, AsLines({c.line, "show version"}, policy), policy, {.stopped = stop});
  }
  EXPECT_EQ(sent.end, c.end);
  const bool taken = c.end == SentLines::End::Complete;
  EXPECT_EQ(console->Journal().Received().find("show version\r") != std::string::npos, taken)
      << console->Journal().Received();
  EXPECT_EQ(sent.lastReply.find("R-5300") != std::string::npos, taken) << sent.lastReply;
  EXPECT_EQ(console->SessionCount(), c.sessions);
  const std::string log = ReadPlain("LOG.TXT");
  if (*c.logged)
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  else
    EXPECT_EQ(log.find("stopped"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BlockingLineStop,
    ::testing::Values(
        StoppedLineCase{"NoPromptStops", "mute", 0, consolelines::OnCancel::Stop,
                        consolelines::SentLines::End::Stopped, 1, "Telnet3_reply: stopped"},
        StoppedLineCase{"NoPromptWithItsOwnTimeOutStops", "mute", 8000,
                        consolelines::OnCancel::Stop, consolelines::SentLines::End::Stopped, 1,
                        "Telnet3_reply: stopped"},
        StoppedLineCase{"HangUpEndsTheRetries", "hang", 8000, consolelines::OnCancel::Stop,
                        consolelines::SentLines::End::Stopped, 1, "Telnet3R_SendCommandR_stopped"},
        StoppedLineCase{"SlowReplyOfAWholeListIsRead", "slow", 0, consolelines::OnCancel::Finish,
                        consolelines::SentLines::End::Complete, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The step's events are detached when its scope ends: an ended step hears nothing more.
TEST_F(ConsoleScopeTest, TheEventConsoleDetachesTheStepsEvents) {
  TSetup& setup = *state;
  TTelnet2 events(setup, 1000);
  devices.events = &events;
  bool disconnectedKept = false;
  events.OnDisconnected = [&] { disconnectedKept = true; };
  {
    EventConsole scope = Consoles().OpenEvents();
    scope->OnFinish = [] {};
    scope->OnError = [](int) {};
  }
  EXPECT_FALSE(events.OnFinish);
  EXPECT_FALSE(events.OnError);
  ASSERT_TRUE(events.OnDisconnected);
  events.OnDisconnected();
  EXPECT_TRUE(disconnectedKept);
}

// The policy's log lines: "Connected" once the device answers, "Disconnected" when the scope
// leaves it; a blocking console that never connected leaves nothing to log.
TEST_F(ConsoleScopeTest, TheConnectionLinesAreThePolicys) {
  Start("login-password");
  std::vector<std::string> log;
  const ConsoleSessions sessions(devices, waits,
                                 [&log](const std::string& line) { log.push_back(line); });
  const ConnectPolicy logged{.attempts = 1, .logConnection = true, .exitCommand = "sys quit"};
  { sessions.OpenBlocking(device, 2000, logged); }
  { sessions.OpenKestrum(device, logged); }
  { sessions.OpenBlocking(device, 2000, {.attempts = 1, .exitCommand = "sys quit"}); }
  EXPECT_EQ(log,
            (std::vector<std::string>{"Connected", "Disconnected", "Connected", "Disconnected"}));
  log.clear();
  device.Password = "wrong";
  {
    BlockingConsole refused = sessions.OpenBlocking(device, 500, logged);
    EXPECT_FALSE(refused);
  }
  EXPECT_EQ(log, std::vector<std::string>{});
}

// A device given as a value (a factory address and password) is opened as it is; the current
// record is left untouched.
TEST_F(ConsoleScopeTest, ADeviceGivenAsAValueLeavesTheRecordAlone) {
  Start("login-password");
  device.IP = "127.0.0.9";  // where the record says the device is: nothing listens there
  device.Login = "user";
  device.Password = "old";
  const TDev before = device;
  {
    BlockingConsole scope =
        Consoles().OpenBlocking(ConsoleDevice("127.0.0.1", "admin", "6381"), 2000,
                                {.attempts = 1, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    std::string reply;
    EXPECT_TRUE(scope.Send("show version", reply));
  }
  EXPECT_EQ(Received().find("admin\r6381\rshow version\r"), 0u) << Received();
  EXPECT_EQ(device.IP, before.IP);
  EXPECT_EQ(device.Login, before.Login);
  EXPECT_EQ(device.Password, before.Password);
}

// Reopen goes on in a connection that still answers and logs in anew once the scope has left
// the device (no exit command of its own); the scope then leaves the device once more.
TEST_F(ConsoleScopeTest, ReopenLogsInAgainOnlyWhereTheConnectionIsGone) {
  Start("login-password");
  {
    BlockingConsole scope =
        Consoles().OpenBlocking(device, 2000, {.attempts = 1, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope.Reopen());
    EXPECT_TRUE(scope.StillConnected());
    EXPECT_EQ(console->SessionCount(), 1u);
    scope.Close();
    EXPECT_FALSE(scope);
    EXPECT_TRUE(scope.Reopen());
    EXPECT_TRUE(scope);
  }
  EXPECT_EQ(console->SessionCount(), 2u);
  // The device reads on a thread of its own: the exit line may still be on its way.
  for (int tries = 0; tries < 200 && Received(2).find("sys quit") == std::string::npos; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Received(2), "admin\r6381\rsys quit\r");
  EXPECT_FALSE(blocking.IsConnected());
}

// ReopenByRounds goes on in a connection that still answers; where the scope left the device it
// opens it again by the policy, with the connection lines the policy asks for.
TEST_F(ConsoleScopeTest, ReopenByRoundsOpensAgainByThePolicyWithItsConnectionLines) {
  Start("login-password");
  std::vector<std::string> log;
  const ConsoleSessions sessions(devices, waits,
                                 [&log](const std::string& line) { log.push_back(line); });
  {
    BlockingConsole scope = sessions.OpenBlocking(
        device, 2000, {.attempts = 1, .logConnection = true, .exitCommand = "sys quit"});
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope.ReopenByRounds());
    EXPECT_EQ(console->SessionCount(), 1u) << "a connection that answers goes on";
    scope.Close();
    EXPECT_TRUE(scope.ReopenByRounds());
    EXPECT_TRUE(scope.StillConnected());
  }
  EXPECT_EQ(console->SessionCount(), 2u);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Connected", "Disconnected", "Connected", "Disconnected"}));
  EXPECT_FALSE(blocking.IsConnected());
}

// A blocking session an earlier step kept goes on with its own time-out; without one the step's
// time-out holds.
TEST_F(ConsoleScopeTest, AHandedOnSessionKeepsItsTimeOut) {
  Start("login-password");
  const ConnectPolicy policy{.attempts = 1, .exitCommand = "sys quit"};
  { Consoles().OpenHandedOn(device, 1500, policy).Keep(); }
  EXPECT_EQ(blocking.LastParams().TimeOut, 1500) << "no session before: the step's time-out";
  EXPECT_TRUE(Consoles().LeaveKeptBlocking("sys quit"));
  {
    BlockingConsole scope = Consoles().OpenHandedOn(device, 9000, policy);
    ASSERT_TRUE(scope);
  }
  EXPECT_EQ(blocking.LastParams().TimeOut, 1500) << "the kept session's time-out goes on";
}

// Leaving the event-driven session takes off the handlers an earlier step left, so none hears
// its end.
TEST_F(ConsoleScopeTest, LeavingTheEventSessionSilencesEarlierHandlers) {
  TSetup& setup = *state;
  TTelnet2 events(setup, 1000);
  devices.events = &events;
  bool heard = false;
  events.OnDisconnected = [&heard] { heard = true; };
  events.OnFinish = [&heard] { heard = true; };
  Consoles().LeaveEvents("");
  EXPECT_FALSE(events.OnDisconnected);
  EXPECT_FALSE(events.OnFinish);
  EXPECT_FALSE(heard);
  EXPECT_EQ(&Consoles().EventSession(), &events);
}

// A session that is not wired is an error naming it, raised where a step opens it.
TEST_F(ConsoleScopeTest, AnUnwiredSessionIsAClearError) {
  try {
    Consoles().OpenKestrum(device, {});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Kestrum"), std::string::npos) << e.what();
  }
}

}  // namespace console_scope_test
