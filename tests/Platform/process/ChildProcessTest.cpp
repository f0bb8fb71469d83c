#include "Platform/process/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>

using namespace std::chrono_literals;
using platform::process::RunProcess;

namespace {

TEST(ChildProcess, RunsAnArgumentVectorAndCollectsOutputAndExitCode) {
  // One argument with shell syntax in it reaches the program unchanged.
  const auto run =
      RunProcess({{"sh", "-c", "echo \"$0\"; echo err >&2; exit 3", "a; b $(c)"}, {}}, 10s);
  ASSERT_TRUE(run.IsOk()) << run.Status().Message();
  EXPECT_EQ(run.value().exitCode, 3);
  EXPECT_FALSE(run.value().timedOut);
  EXPECT_EQ(run.value().output, "a; b $(c)\nerr\n");
}

TEST(ChildProcess, ExtraEnvironmentReplacesTheInheritedValue) {
  ::setenv("PROCESS_TEST_VALUE", "inherited", 1);
  const auto run = RunProcess(
      {{"sh", "-c", "printf %s \"$PROCESS_TEST_VALUE\""}, {"PROCESS_TEST_VALUE=given"}}, 10s);
  ASSERT_TRUE(run.IsOk());
  EXPECT_EQ(run.value().output, "given");
}

TEST(ChildProcess, AProgramPastItsBoundIsKilledAndReaped) {
  const auto run = RunProcess({{"sleep", "30"}, {}}, 200ms);
  ASSERT_TRUE(run.IsOk());
  EXPECT_TRUE(run.value().timedOut);
  EXPECT_TRUE(run.value().signalled);
  EXPECT_EQ(run.value().exitCode, 128 + SIGKILL);
}

TEST(ChildProcess, StartedChildIsWaitedForOrStopped) {
  auto quick = platform::process::StartProcess({{"true"}, {}});
  ASSERT_TRUE(quick.IsOk());
  EXPECT_EQ(platform::process::WaitForProcess(quick.value(), 10s).value(), 0);

  auto slow = platform::process::StartProcess({{"sleep", "30"}, {}});
  ASSERT_TRUE(slow.IsOk());
  const auto waited = platform::process::WaitForProcess(slow.value(), 100ms);
  ASSERT_FALSE(waited.IsOk());
  platform::process::StopProcess(slow.value(), 1000ms);
  errno = 0;
  EXPECT_EQ(::kill(slow.value(), 0), -1);  // reaped: the pid no longer names a child
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
