// The list of lines of the blocking console base against the simulated device: each line's
// policy for a failure (ignore, stop, reconnect and skip), the end after three unanswered lines
// in a row, and a cancel before the next line.

#include <gtest/gtest.h>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

const char* kConsole =
    "[device]\nlogin-style = login-password\n"
    "[command ok *]\nreply = OK\n"
    "[command lost *]\naction = drop\n"
    "[command exit]\naction = close\n";

// A console action whose lines the test gives.
class LinesStep : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;
  using BlockingConsoleAction::Line;
  using BlockingConsoleAction::LineFailure;

  bool Send(const std::vector<Line>& lines) {
    BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = "exit"});
    return console && SendLines(console, lines);
  }

 protected:
  StepResult Work() override { return StepResult::None(); }
  int TimeOutMs() const override { return 2000; }
};

using Failure = LinesStep::LineFailure;

struct LinesCase {
  const char* name;
  std::vector<LinesStep::Line> lines;
  bool cancelled;
  bool done;
  std::vector<std::string> received;  // the lines the device took, over all its sessions
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class ConsoleLinePolicies : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ConsoleLinePolicies, EachLineFollowsItsPolicy) {
  const LinesCase& c = GetParam();
  StepRig rig;
  devsim::ConsoleServer& device = rig.AddDevice(devsim::DeviceProfile::Parse(kConsole));
  TTelnet3R session;
  session.SetPort(device.Port());
  DeviceContext devices;
  devices.blocking = &session;
  rig.Services().device = &devices;
  TDev record;
  record.IP = "127.0.0.1";
  record.Password = "6381";
  rig.Setup().CurrentDevice = &record;
  rig.Setup().CancelRequested = c.cancelled;

  LinesStep step(rig.Services(), 0);
  EXPECT_EQ(step.Send(c.lines), c.done);
  // The console journals on its own thread: the exit may still be on its way.
  if (!c.received.empty() && c.received.back() == "exit")
    device.Journal().WaitFor("exit\r", std::chrono::seconds(10));
  std::vector<std::string> received;
  for (unsigned s = 1; s <= device.SessionCount(); ++s)
    for (const std::string& line : ConsoleLines(device, s))
      if (line != "admin" && line != "6381" && !line.empty()) received.push_back(line);
  EXPECT_EQ(received, c.received);
  rig.Setup().CurrentDevice = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Policies, ConsoleLinePolicies,
    ::testing::Values(
        LinesCase{"AllAnswered", {{"ok 1"}, {"ok 2"}}, false, true, {"ok 1", "ok 2", "exit"}},
        // The session is gone after the drop: what follows fails too, and is ignored.
        LinesCase{
            "IgnoredFailure", {{"ok 1"}, {"lost 1"}, {"ok 2"}}, false, true, {"ok 1", "lost 1"}},
        LinesCase{"StopEndsTheRun",
                  {{"ok 1"}, {"lost 1", Failure::Stop}, {"ok 2"}},
                  false,
                  false,
                  {"ok 1", "lost 1"}},
        // A new session, without the lost line again.
        LinesCase{"ReconnectSkipsTheLine",
                  {{"ok 1"}, {"lost 1", Failure::ReconnectAndSkip}, {"ok 2"}},
                  false,
                  true,
                  {"ok 1", "lost 1", "ok 2", "exit"}},
        LinesCase{"ThreeUnansweredInARowEndTheRun",
                  {{"lost 1", Failure::ReconnectAndSkip},
                   {"lost 2", Failure::ReconnectAndSkip},
                   {"lost 3", Failure::ReconnectAndSkip},
                   {"ok 4"}},
                  false,
                  false,
                  {"lost 1", "lost 2", "lost 3"}},
        LinesCase{"CancelSendsNothingMore", {{"ok 1"}}, true, false, {"exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
