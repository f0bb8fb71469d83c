#include "RunHiddenCommand.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pelix {

namespace {

bool reapIfExited(pid_t pid, int& status, bool block) {
  for (;;) {
    pid_t r = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

CommandOutcome RunCommand(const std::string& program, const std::vector<std::string>& arguments) {
  CommandOutcome outcome;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return outcome;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int rc = program.find('/') == std::string::npos
               ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
               : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return outcome;
  }
  outcome.started = true;

  // Read until the pipe closes. A program that leaves a background child holding the pipe would
  // keep it open forever, so once the program itself has ended only what is already buffered is
  // taken.
  int status = 0;
  bool exited = false;
  char chunk[4096];
  for (;;) {
    pollfd pfd{pipeFds[0], POLLIN, 0};
    int ready = poll(&pfd, 1, exited ? 0 : 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) {
      ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
      if (n > 0) {
        outcome.output.append(chunk, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;  // end of file or error
    }
    if (exited) break;
    exited = reapIfExited(pid, status, false);
  }
  close(pipeFds[0]);
  if (!exited) exited = reapIfExited(pid, status, true);
  if (exited && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

std::string RunHiddenCommand(const std::string& program, const std::vector<std::string>& arguments) {
  return RunCommand(program, arguments).output;
}

}  // namespace pelix
