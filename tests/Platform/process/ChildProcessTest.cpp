#include "Platform/process/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <thread>

#include <unistd.h>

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

TEST(ChildProcess, ErrorsKeptApartLeaveTheOutputAsTheProgramPrintedIt) {
  // Interleaved, and more than one pipe buffer of errors, so neither stream can stall the other.
  const auto run = RunProcess({{"sh", "-c",
                                "echo one; head -c 200000 /dev/zero | tr '\\0' e >&2; echo two; "
                                "echo late >&2"},
                               {},
                               /*errorsApart=*/true},
                              10s);
  ASSERT_TRUE(run.IsOk()) << run.Status().Message();
  EXPECT_EQ(run.value().output, "one\ntwo\n");
  EXPECT_EQ(run.value().errors.size(), 200000u + 5u);
  EXPECT_EQ(run.value().errors.substr(200000), "late\n");
}

TEST(ChildProcess, ExtraEnvironmentReplacesTheInheritedValue) {
  ::setenv("PROCESS_TEST_VALUE", "inherited", 1);
  const auto run = RunProcess(
      {{"sh", "-c", "printf %s \"$PROCESS_TEST_VALUE\""}, {"PROCESS_TEST_VALUE=given"}}, 10s);
  ASSERT_TRUE(run.IsOk());
  EXPECT_EQ(run.value().output, "given");
}

// A program asked to start in a session of its own leads a new session (its session id is its
// own pid), so it holds no controlling terminal of the caller's; otherwise it stays in the
// caller's session.
TEST(ChildProcess, AProgramAskedForASessionOfItsOwnLeadsANewOne) {
  const std::string callersSession = std::to_string(::getsid(0));
  for (const bool ownSession : {true, false}) {
    // The shell prints its pid and its session id (the sixth field of its stat line).
    const auto run = RunProcess(
        {.argv = {"sh", "-c", "echo $$; cut -d ' ' -f 6 /proc/$$/stat"}, .ownSession = ownSession},
        10s);
    ASSERT_TRUE(run.IsOk()) << run.Status().Message();
    const std::string& output = run.value().output;
    const std::size_t end = output.find('\n');
    ASSERT_NE(end, std::string::npos) << output;
    const std::string pid = output.substr(0, end), session = output.substr(end + 1);
    if (ownSession) {
      EXPECT_EQ(session, pid + "\n");
      EXPECT_NE(session, callersSession + "\n");
    } else {
      EXPECT_EQ(session, callersSession + "\n");
    }
  }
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

// The whole of a file once it holds at least `size` bytes, or what it holds after ten seconds.
std::string WaitForFile(const std::string& path, std::size_t size) {
  std::string text;
  for (int i = 0; i < 1000 && text.size() < size; ++i) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (text.size() < size) std::this_thread::sleep_for(10ms);
  }
  return text;
}

std::string TempPath(const char* name) {
  return ::testing::TempDir() + name + std::to_string(::getpid());
}

TEST(ChildProcess, ADetachedChildReadsTheGivenBytesOnItsInputUpToTheirEnd) {
  const std::string path = TempPath("stdin-copy");
  std::remove(path.c_str());
  const std::string input = "pa ss\nword\x01 end";
  // cat ends only at the end of its input (the pipe is closed after the bytes); the copy shows
  // under its name only then.
  ASSERT_TRUE(platform::process::StartDetachedWithInput(
                  {{"sh", "-c", "cat > \"$0.part\" && mv \"$0.part\" \"$0\"", path}, {}}, input)
                  .IsOk());
  EXPECT_EQ(WaitForFile(path, input.size()), input);
  std::remove(path.c_str());
}

TEST(ChildProcess, ADetachedChildThatStopsReadingEndsOnlyTheWriting) {
  const std::string path = TempPath("stdin-head");
  std::remove(path.c_str());
  // head leaves after one byte; the rest of a megabyte meets a closed pipe, which must not end
  // this process with SIGPIPE.
  ASSERT_TRUE(platform::process::StartDetachedWithInput(
                  {{"sh", "-c", "head -c 1 > \"$0\"", path}, {}}, std::string(1 << 20, 'x'))
                  .IsOk());
  EXPECT_EQ(WaitForFile(path, 1), "x");
  std::this_thread::sleep_for(300ms);  // the writer meets the closed pipe meanwhile
  std::remove(path.c_str());
  SUCCEED();
}

TEST(ChildProcess, ADetachedStartOfAMissingProgramFails) {
  const auto started =
      platform::process::StartDetachedWithInput({{"/nonexistent/Tessaly"}, {}}, "secret");
  ASSERT_FALSE(started.IsOk());
  EXPECT_EQ(started.Message().find("secret"), std::string::npos);
}

}  // namespace

namespace {

// A run that is waited for reads the given bytes on its input up to their end, and none of them
// shows in its arguments; a program that never reads its input still ends normally.
TEST(ChildProcess, AWaitedRunReadsTheGivenInputToItsEnd) {
  platform::process::ProcessRequest request{{"sh", "-c", "cat; echo \"[$#]\""}, {}};
  request.input = "s3cret\nsecond line";
  auto run = RunProcess(request, 10s);
  ASSERT_TRUE(run.IsOk()) << run.Status().Message();
  EXPECT_EQ(run.value().output, "s3cret\nsecond line[0]\n");
  EXPECT_EQ(run.value().exitCode, 0);

  request.argv = {"true"};
  run = RunProcess(request, 10s);
  ASSERT_TRUE(run.IsOk());
  EXPECT_EQ(run.value().exitCode, 0);
}

// The stop check ends a program that would run on, well before its bound.
TEST(ChildProcess, AStopCheckEndsTheRunSoon) {
  platform::process::ProcessRequest request{{"sleep", "30"}, {}};
  const auto start = std::chrono::steady_clock::now();
  request.stop = [start] { return std::chrono::steady_clock::now() - start > 100ms; };
  const auto run = RunProcess(request, 30s);
  ASSERT_TRUE(run.IsOk());
  EXPECT_TRUE(run.value().stopped);
  EXPECT_FALSE(run.value().timedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
