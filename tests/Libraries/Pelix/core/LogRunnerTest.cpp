/*
 * The tests check the search log's entry layout, its CR-LF conversion, its on/off switch, that
 * writes from many threads do not mix, and that an unwritable path is quietly ignored. They also
 * check the host-folder helpers and `RunHiddenCommand`, which must return everything the child
 * prints on stdout and stderr and must leave no child behind. `TempHostDir` supplies the folder
 * that the log's default path and `GetHostDirectory` resolve to, as the first and fifth tests
 * assert.
 */
#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/HostDirectory.h"
#include "Libraries/Pelix/core/RunHiddenCommand.h"
#include "tests/Libraries/Pelix/TempHostDir.h"

#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>
#include <thread>

using namespace pelix;
using namespace pelix::core;
using pelix::test::TempHostDir;

TEST(SearchLog, EntriesStartOnACrLfLineWithDateAndTime) {
  TempHostDir host;
  CLogFile log;
  EXPECT_EQ(log.Path(), host.File("logads.txt"));
  log.Write("Adapter Name: ", "pc0");
  log.Write("DHCP Enabled: Yes");
  // The expected text has no CR-LF before the third time stamp, so a continued line still gets its
  // own date and time.
  log.Write("", true, "continued", "");  // an empty prefix continues the line before
  std::string text = host.Read("logads.txt");
  std::regex shape(
      "\r\n\\d{2}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2} : Adapter Name: pc0"
      "\r\n\\d{2}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2} : DHCP Enabled: Yes"
      "\\d{2}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2} : continued");
  EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST(SearchLog, LineFeedsInsideTextBecomeCrLfAndSwitchedOffWritesNothing) {
  TempHostDir host;
  CLogFile log;
  // The leading and trailing line feeds must both come out as CR-LF right after the ` : `
  // separator.
  log.Write("\nCould not enable or disable adapter!\n");
  CLogFile quiet;
  // Both loggers write the same file, so the absence of `ADS_OK` shows that a switched-off logger
  // writes nothing.
  quiet.SetEnabled(false);
  quiet.Write("ADS_OK");
  std::string text = host.Read("logads.txt");
  EXPECT_NE(text.find(" : \r\nCould not enable or disable adapter!\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("ADS_OK"), std::string::npos);
}

TEST(SearchLog, WritersOnManyThreadsNeverInterleave) {
  TempHostDir host;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t] {
      CLogFile log;
      for (int i = 0; i < 300; ++i)
        log.Write("entry ", std::to_string(t) + "-" + std::to_string(i) + "-end");
    });
  for (auto& th : threads) th.join();
  std::string text = host.Read("logads.txt");
  std::regex entry("\r\n\\d{2}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2} : entry \\d-\\d+-end");
  auto count =
      std::distance(std::sregex_iterator(text.begin(), text.end(), entry), std::sregex_iterator());
  // 8 threads times 300 entries gives 2400. Each entry must match whole, so mixed writes would
  // match fewer times.
  EXPECT_EQ(count, 8 * 300);
}

TEST(SearchLog, UnwritableFolderIsSilent) {
  CLogFile log("/nonexistent-folder/logads.txt");
  log.Write("nothing happens");
  // Passes as long as the write neither throws nor crashes.
  SUCCEED();
}

TEST(HostFolder, DeleteFileQuietlyReportsOnlyWhetherItDeleted) {
  TempHostDir host;
  host.Write("x", "1");
  EXPECT_TRUE(DeleteFileQuietly(host.File("x")));
  // The second delete finds no file and reports false.
  EXPECT_FALSE(DeleteFileQuietly(host.File("x")));
  // The host directory is given with a trailing slash.
  EXPECT_EQ(GetHostDirectory(), host.Path() + "/");
}

// `name` becomes the suffix of the generated test name.
struct RunCase {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  std::string output;
};

class CommandRunner : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandRunner, CollectsWhatTheProgramPrints) {
  const auto& c = GetParam();
  EXPECT_EQ(RunHiddenCommand(c.program, c.args), c.output);
  // Every child has been reaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// The cases cover stderr output that is collected with stdout, a missing program that yields an
// empty string, and 100000 bytes that must all arrive, not just a first part.
INSTANTIATE_TEST_SUITE_P(
    Runs, CommandRunner,
    ::testing::Values(
        RunCase{"silent", "true", {}, ""}, RunCase{"stdout", "printf", {"abc"}, "abc"},
        RunCase{"stderr", "sh", {"-c", "echo oops >&2"}, "oops\n"},
        // An argument is one argument: quotes and semicolons reach the program as text.
        RunCase{"noShell", "printf", {"%s", "a\" ; echo injected"}, "a\" ; echo injected"},
        RunCase{"missing", "/nonexistent/program", {}, ""},
        RunCase{"large",
                "sh",
                {"-c", "head -c 100000 /dev/zero | tr '\\0' x"},
                std::string(100000, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandRunnerExit, DoesNotWaitForBackgroundChildrenHoldingThePipe) {
  // The shell ends at once, its child keeps the pipe open for 30 s: the runner returns when the
  // shell has ended (a hang here would run into the test's time limit).
  EXPECT_EQ(RunHiddenCommand("sh", {"-c", "sleep 30 & echo started"}), "started\n");
}
