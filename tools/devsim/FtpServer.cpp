/*
 * Runs the device's FTP side as a python3 program, started only when the first connection waits.
 * Start prepares a private folder with the served files and a credentials file; a thread then
 * polls the listening socket together with a wake pipe, spawns the program with the socket as its
 * descriptor 3 and reads the program's output. Each "received NAME" line records the upload,
 * stores the value the next reboot applies and asks the device to reboot. Stop ends the program or
 * wakes the thread, joins it and closes the listener.
 */
#include "tools/devsim/FtpServer.h"

#include "tools/devsim/FtpdScript.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace devsim {

namespace {

constexpr int kStopTimeoutMs = 3000;

void WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
  // Writing a ".new" file and renaming it over the target means a reader sees the old text or the
  // new one, never a partial one; mode 0600 keeps the file readable by this user only.
  const auto temporary = path.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
    throw std::runtime_error("cannot write " + path.string());
}

// The firmware version an uploaded image file carries.
std::string FileImageVersion(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return ImageVersion(line);
}

}  // namespace

FtpServer::FtpServer(DeviceState& device) : device_(device) {}

FtpServer::~FtpServer() {
  Stop();
  if (!base_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
}

void FtpServer::RefreshCredentials() {
  // Sessions and the upload reader change variables at the same time; one writer at a time.
  std::lock_guard lock(filesMutex_);
  // Before the first Start there is no folder to write into; the templates are expanded anew on
  // each call, so a changed password variable reaches the file at the next refresh.
  if (base_.empty()) return;
  const auto& ftp = device_.Profile().ftp;
  WritePrivateFile(base_ / "credentials",
                   device_.Expand(ftp.user) + "\n" + device_.Expand(ftp.password) + "\n");
}

void FtpServer::Start(int listener) {
  Stop();
  try {
    std::lock_guard lock(filesMutex_);
    if (base_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "devsim-ftp.XXXXXX").string();
      if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the FTP folder: " +
                                 std::string(std::strerror(errno)));
      base_ = pattern;
      std::filesystem::create_directory(base_ / "root");
      for (const auto& [name, content] : device_.Profile().ftp.files)
        WritePrivateFile(base_ / "root" / name, device_.Expand(content));
    }
  } catch (...) {
    ::close(listener);
    throw;
  }
  RefreshCredentials();

  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    ::close(listener);
    throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  }
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  port_ = ntohs(local.sin_port);
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  listener_ = listener;
  wake_ = wake[1];
  reader_ = std::thread([this, listener, wakeRead = wake[0]] { Serve(listener, wakeRead); });
  listening_ = true;
}

void FtpServer::Serve(int listener, int wake) {
  pollfd fds[] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
  }
  // A closed wake pipe means Stop ran, so no program starts even when a connection is waiting as
  // well.
  const bool connectionWaits = fds[0].revents != 0 && fds[1].revents == 0;
  ::close(wake);
  if (!connectionWaits) return;
  const int events = StartProgram(listener);
  if (events >= 0) ReadEvents(events);
}

int FtpServer::StartProgram(int listener) {
  std::lock_guard lock(mutex_);
  // Checked under the lock Stop takes to set stopping_, so no program is spawned after Stop has
  // read child_.
  if (stopping_) return -1;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    std::cerr << "devsim: the FTP server did not start: pipe: " << std::strerror(errno)
              << std::endl;
    return -1;
  }
  constexpr int kListenerInChild = 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // The copy dup2 makes has no close-on-exec flag, so the listener reaches the program as
  // descriptor 3, while the pipe's own close-on-exec descriptors do not; its write end survives
  // only as standard output.
  posix_spawn_file_actions_adddup2(&actions, listener, kListenerInChild);
  const std::string script = kFtpdScript;
  const std::string descriptor = std::to_string(kListenerInChild);
  const std::string root = (base_ / "root").string();
  const std::string credentials = (base_ / "credentials").string();
  const std::string parent = std::to_string(::getpid());
  const std::string failedGets = std::to_string(device_.Profile().ftp.failedGets);
  std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"),
                          const_cast<char*>(script.c_str()),
                          const_cast<char*>("fd"),
                          const_cast<char*>(descriptor.c_str()),
                          const_cast<char*>(root.c_str()),
                          const_cast<char*>(credentials.c_str()),
                          const_cast<char*>(parent.c_str()),
                          const_cast<char*>(failedGets.c_str()),
                          nullptr};
  // The program's threads block the signals its main thread waits for; the server must not.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGTERM, SIGINT, SIGPIPE}) sigaddset(&defaults, signal);
  // An empty mask and default handling of SIGTERM, SIGINT and SIGPIPE, whatever this process
  // inherited, let Stop's SIGTERM end the program.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    std::cerr << "devsim: the FTP server did not start: " << std::strerror(spawned) << std::endl;
    return -1;
  }
  child_ = child;
  return pipeFds[0];
}

void FtpServer::Stop() {
  listening_ = false;
  pid_t child = -1;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    child = child_;
    child_ = -1;
  }
  // Closing the pipe's end wakes a thread still waiting for the first connection.
  if (wake_ >= 0) ::close(wake_);
  wake_ = -1;
  if (child > 0) {
    ::kill(child, SIGTERM);
    // A server that does not end within a while is killed.
    int status = 0;
    // Polls every 10 ms, sends SIGKILL once at 3000 ms, then keeps waiting until the child is
    // reaped.
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 10) {
      if (waited == kStopTimeoutMs) ::kill(child, SIGKILL);
      ::usleep(10000);
    }
  }
  // The program must have ended before this join: the reader blocks on the program's output until
  // that pipe closes.
  if (reader_.joinable()) reader_.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void FtpServer::ReadEvents(int pipe) {
  std::string line;
  char buffer[512];
  for (;;) {
    const ssize_t count = ::read(pipe, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // End of file or an error ends the loop; a last line without a newline is dropped.
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      // Lines not starting with "received " are ignored; 9 is the length of that prefix.
      if (line.rfind("received ", 0) == 0) Received(line.substr(9));
      line.clear();
    }
  }
  ::close(pipe);
}

void FtpServer::Received(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    uploads_.push_back(name);
  }
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The name is compared case-insensitively: an upload named ROM-0 resets the password to the
  // factory one at the next reboot, and any other file sets the image variable to that file's
  // first line.
  if (lower == "rom-0")
    device_.SetOnReboot("password", device_.Profile().FactoryPasswordText());
  else
    device_.SetOnReboot(device_.Profile().ftp.imageVariable,
                        FileImageVersion(base_ / "root" / name));
  device_.RequestReboot();
}

std::vector<std::string> FtpServer::Uploads() const {
  std::lock_guard lock(mutex_);
  return uploads_;
}

}  // namespace devsim
