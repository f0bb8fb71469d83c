#include "tools/devsim/FtpServer.h"

#include "tools/devsim/FtpdScript.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace devsim {

namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 3000;

void WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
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
  if (base_.empty()) return;
  const auto& ftp = device_.Profile().ftp;
  WritePrivateFile(base_ / "credentials",
                   device_.Expand(ftp.user) + "\n" + device_.Expand(ftp.password) + "\n");
}

void FtpServer::Start(const std::string& address, std::uint16_t port) {
  Stop();
  {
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
  }
  RefreshCredentials();

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  const std::string script = kFtpdScript;
  const std::string portText = std::to_string(port);
  const std::string root = (base_ / "root").string();
  const std::string credentials = (base_ / "credentials").string();
  const std::string parent = std::to_string(::getpid());
  const std::string failedGets = std::to_string(device_.Profile().ftp.failedGets);
  std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"),
                          const_cast<char*>(script.c_str()),
                          const_cast<char*>(address.c_str()),
                          const_cast<char*>(portText.c_str()),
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
    throw std::runtime_error("cannot start the FTP server: " + std::string(std::strerror(spawned)));
  }
  child_ = child;

  // The first line says where it listens.
  std::string line;
  for (;;) {
    pollfd fd{pipeFds[0], POLLIN, 0};
    char c = 0;
    if (::poll(&fd, 1, kStartTimeoutMs) <= 0 || ::read(pipeFds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    line += c;
  }
  if (line.rfind("listening ", 0) != 0) {
    ::close(pipeFds[0]);
    Stop();
    throw std::runtime_error("the FTP server did not start on " + address + ":" + portText);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(10)));
  reader_ = std::thread([this, fd = pipeFds[0]] { ReadEvents(fd); });
  listening_ = true;
}

void FtpServer::Stop() {
  listening_ = false;
  if (child_ <= 0) return;
  ::kill(child_, SIGTERM);
  // A server that does not end within a while is killed.
  int status = 0;
  for (int waited = 0; ::waitpid(child_, &status, WNOHANG) == 0; waited += 10) {
    if (waited == kStopTimeoutMs) ::kill(child_, SIGKILL);
    ::usleep(10000);
  }
  child_ = -1;
  if (reader_.joinable()) reader_.join();
}

void FtpServer::ReadEvents(int pipe) {
  std::string line;
  char buffer[512];
  for (;;) {
    const ssize_t count = ::read(pipe, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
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
