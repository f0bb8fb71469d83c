/*
 * Starts programs through posix_spawnp from an argument vector and an environment made of this
 * process's own variables plus the request's entries. Standard input, output and error go to
 * pipes, a log file or /dev/null. RunProcess writes the input first, then reads the pipes while
 * checking for the child's end, waking on its pid descriptor, and kills the child at the deadline
 * or when the stop check says so. The Start functions either return the pid for WaitForProcess or
 * StopProcess to reap, or hand the reaping to a detached thread. Every pipe is made close-on-exec,
 * so the child keeps only the copies that dup2 puts on 0, 1 and 2.
 */
#include "Platform/process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::process {
namespace {

using Clock = std::chrono::steady_clock;

// The text before the first '='; an entry without one is its own name.
std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Inherited variables named in `extra` are dropped and all of `extra` is appended: with extra
// {"LANG=C"}, an inherited "LANG=en_US.UTF-8" gives way to "LANG=C" at the end of the list.
std::vector<std::string> BuildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || VariableName(x) == VariableName(entry);
    if (!replaced) env.push_back(std::move(entry));
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// A null-ended array of pointers into the strings' own buffers, as posix_spawnp takes it; the
// strings must stay alive and unchanged until the spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// The exit status as is, or 128 + the signal number: a child ended by SIGKILL (9) gives 137. A
// status that is neither gives -1.
int DecodeWaitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Spawns with stdin on inputFd (or /dev/null when -1) and stdout/stderr on outputFd (or /dev/null
// when -1); stderr on errorFd instead when that is given.
Result<pid_t> Spawn(const ProcessRequest& request, int outputFd, int closeFd, int inputFd = -1,
                    int errorFd = -1) {
  if (request.argv.empty() || request.argv.front().empty())
    return Status::Failure(EINVAL, "no program given");
  // Copies, since the pointer arrays need writable char* and the request is const.
  std::vector<std::string> args = request.argv;
  std::vector<std::string> env = BuildEnvironment(request.extraEnvironment);
  auto argp = Pointers(args);
  auto envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file actions run in the child in this order, before exec.
  if (inputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    // Without errorFd, stderr lands in the same pipe as stdout, so the two interleave in the order
    // written.
    posix_spawn_file_actions_adddup2(&actions, errorFd >= 0 ? errorFd : outputFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Duplicated from 1, so stderr shares stdout's /dev/null.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);

  // The child gets default signal handling and an empty mask, whatever the caller set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The default-handling and mask attributes take effect only with these flags set; setsid is
  // added only when the request asks for it.
  posix_spawnattr_setflags(&attributes,
                           static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              (request.ownSession ? POSIX_SPAWN_SETSID : 0)));

  pid_t pid = -1;
  // Returns an error number instead of setting errno; the actions and attributes are freed before
  // it is checked.
  const int rc = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0)
    return Status::Failure(rc, "cannot start " + request.argv.front() + ": " + std::strerror(rc));
  return pid;
}

// Writes the bytes to the pipe and closes it. A program that closed its input makes the write fail
// with EPIPE: the signal that comes with it is held for this thread and taken back, so it never
// ends the process.
void WriteAndClose(int fd, const std::string& bytes) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Blocked for this thread only; the old mask is restored at the end.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n > 0)
      written += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      break;
  }
  close(fd);
  const timespec none{0, 0};
  // A zero wait takes any SIGPIPE left pending by a failed write, so restoring the mask does not
  // deliver it.
  while (sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

Result<ProcessOutput> RunProcess(const ProcessRequest& request, std::chrono::milliseconds timeout) {
  // [0]: standard output (and error, unless kept apart); [1]: standard error kept apart.
  int out[2], err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0)
    return Status::Failure(errno, "pipe: " + std::string(std::strerror(errno)));
  if (request.errorsApart && pipe2(err, O_CLOEXEC) != 0) {
    const int e = errno;
    close(out[0]);
    close(out[1]);
    return Status::Failure(e, "pipe: " + std::string(std::strerror(e)));
  }
  int in[2] = {-1, -1};
  if (request.input && pipe2(in, O_CLOEXEC) != 0) {
    const int e = errno;
    for (int fd : {out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    return Status::Failure(e, "pipe: " + std::string(std::strerror(e)));
  }
  // Stdin is /dev/null when in[0] is -1, and stderr follows stdout when err[1] is -1.
  auto started = Spawn(request, out[1], out[0], in[0], err[1]);
  // The parent's copies of the child's ends are closed at once: while out[1] stayed open here,
  // reads would never see end of file.
  close(out[1]);
  if (err[1] >= 0) close(err[1]);
  if (in[0] >= 0) close(in[0]);
  if (!started) {
    close(out[0]);
    if (err[0] >= 0) close(err[0]);
    if (in[1] >= 0) close(in[1]);
    return started.Status();
  }
  const pid_t pid = started.value();
  // The whole input is written before any output is read.
  if (in[1] >= 0) WriteAndClose(in[1], *request.input);

  ProcessOutput result;
  const auto deadline = Clock::now() + timeout;
  // The end of the program wakes the loop through its pid descriptor; without one (an old
  // kernel) the loop looks again every few milliseconds.
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool exited = false;
  // readFds[1] is -1 when errors are not kept apart. Poll skips negative descriptors, and a closed
  // pipe is set to -1 the same way.
  int readFds[2] = {out[0], err[0]};
  std::string* targets[2] = {&result.output, &result.errors};
  int waitStatus = 0;
  char buffer[4096];
  // The program may leave a daemon holding a pipe open, so the loop ends when the program
  // itself exits (then drains what is buffered), not only at end of file.
  while (true) {
    // A non-blocking reap on each pass; waitStatus keeps the status from the pass that reaped.
    if (!exited && waitpid(pid, &waitStatus, WNOHANG) == pid) exited = true;
    const bool pipesOpen = readFds[0] >= 0 || readFds[1] >= 0;
    if (exited && !pipesOpen) break;
    pollfd p[3] = {
        {readFds[0], POLLIN, 0}, {readFds[1], POLLIN, 0}, {exited ? -1 : pidFd, POLLIN, 0}};
    // After the exit, 0 ms only drains what is buffered. With a pid descriptor, 50 ms bounds how
    // often the stop check runs. Without one, the pause is 10 ms while pipes are open, else 5.
    const int pause = exited ? 0 : pidFd >= 0 ? 50 : pipesOpen ? 10 : 5;
    const int ready = poll(p, 3, pause);
    bool readAny = false;
    // At most one 4096-byte read per pipe on each pass.
    for (int i = 0; i < 2 && ready > 0; ++i) {
      if (readFds[i] < 0 || !p[i].revents) continue;
      readAny = true;
      const ssize_t n = read(readFds[i], buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(readFds[i]);
        readFds[i] = -1;
      }
    }
    // Once the child has exited, a pass where nothing is ready ends the loop, even if a daemon
    // still holds a pipe open.
    if (exited && ready == 0 && !readAny) break;
    const bool stopNow = !exited && request.stop && request.stop();
    // The kill is followed by a blocking reap, so no zombie stays. exitCode is then usually 137,
    // with signalled set.
    if (!exited && (stopNow || Clock::now() >= deadline)) {
      kill(pid, SIGKILL);
      waitpid(pid, &waitStatus, 0);
      exited = true;
      (stopNow ? result.stopped : result.timedOut) = true;
      break;
    }
  }
  if (pidFd >= 0) close(pidFd);
  for (int fd : readFds)
    if (fd >= 0) close(fd);
  result.exitCode = DecodeWaitStatus(waitStatus);
  result.signalled = WIFSIGNALED(waitStatus);
  return result;
}

// The log file is opened for append and created with mode 0600 (less the umask) when missing. It
// becomes both stdout and stderr, and stdin is /dev/null. The parent's copy is closed after the
// spawn.
Result<pid_t> StartProcess(const ProcessRequest& request, const std::string& logFile) {
  int fd = -1;
  if (!logFile.empty()) {
    fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
      return Status::Failure(errno, "cannot open " + logFile + ": " + std::strerror(errno));
  }
  auto started = Spawn(request, fd, -1);
  if (fd >= 0) close(fd);
  return started;
}

Status StartDetached(const ProcessRequest& request) {
  auto started = Spawn(request, -1, -1);
  if (!started) return started.Status();
  // The thread blocks in waitpid until the child ends, retrying on EINTR, then exits.
  std::thread([pid = started.value()] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Status::Ok();
}

Status StartDetachedWithInput(const ProcessRequest& request, std::string input) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return Status::Failure(errno, "pipe: " + std::string(std::strerror(errno)));
  // Stdout and stderr go to /dev/null; the write end is closed in the child.
  auto started = Spawn(request, -1, fds[1], fds[0]);
  close(fds[0]);
  if (!started) {
    close(fds[1]);
    return started.Status();
  }
  // The input is moved into the thread, which writes it, closes the pipe and then reaps the child.
  std::thread([pid = started.value(), fd = fds[1], bytes = std::move(input)] {
    WriteAndClose(fd, bytes);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Status::Ok();
}

Result<StartedProcess> StartProcessWithInput(const ProcessRequest& request,
                                             const std::string& input) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0)
    return Status::Failure(errno, "pipe: " + std::string(std::strerror(errno)));
  if (pipe2(out, O_CLOEXEC) != 0) {
    const int e = errno;
    close(in[0]);
    close(in[1]);
    return Status::Failure(e, "pipe: " + std::string(std::strerror(e)));
  }
  // Stdout and stderr share the out pipe; the child reads from in[0].
  auto started = Spawn(request, out[1], in[1], in[0]);
  close(in[0]);
  close(out[1]);
  if (!started) {
    close(in[1]);
    close(out[0]);
    return started.Status();
  }
  // A small input fits the pipe's buffer, so the write never waits for the program.
  WriteAndClose(in[1], input);
  return StartedProcess{started.value(), out[0]};
}

Result<int> WaitForProcess(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // The end of the program wakes the wait through its pid descriptor, so a long wait costs no
  // wake-ups; without one (an old kernel) the loop looks again every few milliseconds.
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // This result is kept when the deadline passes with the child still running.
  Result<int> result = Status::Failure(ETIMEDOUT, "process " + std::to_string(pid) + " still runs");
  while (true) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      result = DecodeWaitStatus(status);
      break;
    }
    // ECHILD and similar errors end the wait; EINTR tries again.
    if (r < 0 && errno != EINTR) {
      result = Status::Failure(errno, "waitpid: " + std::string(std::strerror(errno)));
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (pidFd >= 0) {
      pollfd p{pidFd, POLLIN, 0};
      // Each poll is capped at 1000 ms: a 2500 ms time-out waits up to 1000, 1000, then 500 ms,
      // checking the child after each.
      poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 10)));
    }
  }
  if (pidFd >= 0) close(pidFd);
  return result;
}

void StopProcess(pid_t pid, std::chrono::milliseconds grace) {
  // kill with 0 or a negative pid would signal a whole process group, so those values are skipped.
  if (pid <= 0) return;
  // ESRCH: there is no such process left to signal.
  if (kill(pid, SIGTERM) != 0 && errno == ESRCH) {
    waitpid(pid, nullptr, WNOHANG);
    return;
  }
  // If the child still runs after the grace period, or cannot be waited for, it gets SIGKILL and a
  // blocking reap.
  if (!WaitForProcess(pid, grace)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace platform::process
