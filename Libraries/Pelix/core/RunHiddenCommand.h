#pragma once
#include <string>
#include <vector>

namespace pelix {

struct CommandOutcome {
  bool started = false;
  int exitStatus = -1;  // exit code, or -1 when the program did not exit normally
  std::string output;   // standard output and standard error, interleaved as written
};

// Starts a program with an argument vector (never through a shell), no standard input, its
// standard output and error on one pipe; collects everything it prints and reaps it. A program
// name without a slash is looked up in PATH.
CommandOutcome RunCommand(const std::string& program, const std::vector<std::string>& arguments);

// The runner as the callers of the search server use it: only the captured text counts; a program
// that cannot be started yields an empty text at once.
std::string RunHiddenCommand(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace pelix
