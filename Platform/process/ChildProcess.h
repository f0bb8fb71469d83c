#pragma once
// Starting helper programs (ip, udhcpc, udhcpd, regsvr32, xdg-open, the wizard's hidden runs):
// always an argument vector through posix_spawn, never a shell, so no name or address can change
// what runs; every run is bounded and every child reaped.

#include "Platform/net/Result.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::process {

using platform::net::Result;
using platform::net::Status;

struct ProcessOutput {
  // Exit code of the program, or 128 + signal number when a signal ended it.
  int exitCode = -1;
  // A signal ended the program (exitCode is then 128 + its number).
  bool signalled = false;
  bool timedOut = false;
  // The request's stop check ended the program (SIGKILL) before its end.
  bool stopped = false;
  // Standard output and standard error, in the order written (standard output alone when the
  // request keeps errors apart).
  std::string output;
  // Standard error, when the request keeps it apart.
  std::string errors;
};

// argv[0] is looked up on PATH when it holds no '/'. extraEnvironment entries are "NAME=value"
// and replace inherited variables of the same name.
struct ProcessRequest {
  std::vector<std::string> argv;
  std::vector<std::string> extraEnvironment;
  // RunProcess: standard error goes to ProcessOutput::errors instead of the output, for output
  // that is compared or parsed while the program may also complain.
  bool errorsApart = false;
  // RunProcess: the program's standard input, written to a pipe that is then closed (end of
  // file), so that a secret never shows in the argument vector; none: /dev/null. Meant for a few
  // lines: the whole text is written before the output is read.
  std::optional<std::string> input;
  // RunProcess: asked about every 50 ms while the program runs; true ends it as the time-out
  // does (ProcessOutput::stopped), so a cancel never waits for a program's end.
  std::function<bool()> stop;
  // The program starts in a session of its own (setsid): it holds no controlling terminal of
  // this process's, so a program run as another account can neither read from nor type into it.
  bool ownSession = false;
};

// Runs the program to its end and collects its output; kills it (SIGKILL) after the time-out.
// A program that cannot start is a failed Result; a program that exits non-zero is not.
Result<ProcessOutput> RunProcess(const ProcessRequest& request, std::chrono::milliseconds timeout);

// Starts the program and returns its pid without waiting. Its output goes to /dev/null unless
// a log file path is given (appended). The caller reaps it (waitForProcess / stopProcess).
Result<pid_t> StartProcess(const ProcessRequest& request, const std::string& logFile = {});

// Starts the program and lets it run on its own (a browser opener, say); a background thread
// reaps it when it ends, so it never lingers as a zombie.
Status StartDetached(const ProcessRequest& request);

// Starts the program on its own as StartDetached does, with `input` as its standard input: the
// bytes go through a pipe that is closed after them (end of file), so a secret never shows in
// the argument vector. The background thread writes them and reaps the program; a program that
// stops reading early ends the writing, never the caller.
Status StartDetachedWithInput(const ProcessRequest& request, std::string input);

// A program started with its standard input fed and its output readable: its pid and the read end
// of a pipe that carries its standard output and error.
struct StartedProcess {
  pid_t pid = -1;
  int output = -1;
};

// Starts the program as StartProcess does, with `input` as its standard input: the bytes are
// written to a pipe that is then closed (end of file), so a secret never shows in the argument
// vector. Its standard output and error come through StartedProcess::output (close-on-exec),
// which the caller reads and closes; the caller reaps the program (WaitForProcess /
// StopProcess). A program that ends before reading its input never ends the caller.
Result<StartedProcess> StartProcessWithInput(const ProcessRequest& request,
                                             const std::string& input);

// Waits at most the time-out for a child started by startProcess; returns its exit code
// (128 + signal), or a failure with ETIMEDOUT while it still runs.
Result<int> WaitForProcess(pid_t pid, std::chrono::milliseconds timeout);

// SIGTERM, a grace period, then SIGKILL; reaps the child.
void StopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

}  // namespace platform::process
