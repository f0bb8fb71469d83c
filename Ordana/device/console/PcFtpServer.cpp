/*
 * Runs a launcher child process that serves a single file over FTP from a private temporary
 * folder. Start checks the credentials, builds the folder through MakeRoot, starts the child with
 * the password on its standard input, and then reads its output in WaitListening until a
 * "listening <port>" line arrives. Each failure goes through Fail, which records the reason and
 * calls Stop. Stop stops the child, zeroes pid_ and port_ and removes root_, so the object can be
 * started again.
 */
#include "Ordana/device/console/PcFtpServer.h"

#include "Platform/process/ChildProcess.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Poll slice: the stop callback and the deadline are looked at no less often than this while the
// child says nothing.
constexpr int kPollSliceMs = 100;
// The marker the launcher prints; the port number follows it.
constexpr const char* kListening = "listening ";

// The cast to unsigned char keeps bytes of 0x80 and above, such as UTF-8, from being taken as
// control characters.
bool HasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The served path as parts below the server's root; empty when it is not absolute or holds a
// "." or ".." part.
fs::path RelativeServedPath(const std::string& servedPath) {
  const fs::path path(servedPath);
  if (!path.is_absolute() || HasControl(servedPath)) return {};
  fs::path relative;
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") return {};
    if (!part.empty()) relative /= part;
  }
  // "/opt/x/ras.bin" gives "opt/x/ras.bin"; "/" gives no parts and no filename, so it is rejected
  // as empty.
  return relative.has_filename() ? relative : fs::path();
}

// The last line of what the launcher wrote, for the reason of a failed start.
std::string LastLine(const std::string& output) {
  // "a\nb\r\n" is trimmed to "a\nb", and "b" is returned.
  std::string text = output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const auto at = text.find_last_of('\n');
  return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

PcFtpServer::PcFtpServer(std::string launcher, int startTimeOutMs)
    : launcher_(std::move(launcher)), startTimeOutMs_(startTimeOutMs) {}

// Stop() here means a server whose object goes out of scope is not left running, and its folder is
// removed.
PcFtpServer::~PcFtpServer() { Stop(); }

bool PcFtpServer::Fail(const std::string& why) {
  // Stop follows, so a failed start leaves no child and no folder, and Error() keeps the reason.
  error_ = why;
  Stop();
  return false;
}

bool PcFtpServer::MakeRoot(const PcFtpShare& share) {
  const fs::path relative = RelativeServedPath(share.servedPath);
  if (relative.empty()) return Fail("the path \"" + share.servedPath + "\" cannot be served");
  // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder; data() gives it the
  // writable buffer it needs.
  std::string folder = (fs::temp_directory_path() / "routelynx-ftp-XXXXXX").string();
  if (!::mkdtemp(folder.data()))
    return Fail("no folder for the FTP server: " + std::string(std::strerror(errno)));
  // root_ is set before the copy, so a copy error's Fail removes the half-built folder.
  root_ = folder;
  std::error_code error;
  fs::create_directories((root_ / relative).parent_path(), error);
  if (!error)
    fs::copy_file(share.localFile, root_ / relative, fs::copy_options::overwrite_existing, error);
  if (error) return Fail("the file " + share.localFile + " cannot be served: " + error.message());
  return true;
}

bool PcFtpServer::Start(const PcFtpShare& share, const std::function<bool()>& stop) {
  // A second Start stops the previous server first, and error_ is cleared so Error() speaks only
  // of this start.
  Stop();
  error_.clear();
  // The password goes out as one stdin line ending in "\n", so a control character in it would
  // split or cut it; the user goes in argv and may hold no blank.
  if (share.user.empty() || share.password.empty() || HasControl(share.user) ||
      HasControl(share.password) || share.user.find(' ') != std::string::npos)
    return Fail("the FTP user or password is empty or holds a blank or a control character");
  if (!MakeRoot(share)) return false;
  platform::process::ProcessRequest request;
  request.argv = {launcher_,      share.address, std::to_string(share.port),
                  root_.string(), share.user,    std::to_string(::getpid())};
  auto started = platform::process::StartProcessWithInput(request, share.password + "\n");
  if (!started) return Fail(started.Status().Message());
  // pid_ is set before the wait, so a Fail inside WaitListening stops this child.
  pid_ = started.value().pid;
  const int output = started.value().output;
  const bool listening = WaitListening(output, stop);
  ::close(output);
  return listening;
}

bool PcFtpServer::WaitListening(int output, const std::function<bool()>& stop) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(startTimeOutMs_);
  std::string said;
  char buffer[512];
  while (true) {
    // The marker counts only once a newline follows it, so a port still arriving in pieces is not
    // parsed: "listening 2121\n" gives 2121.
    const auto at = said.find(kListening);
    if (at != std::string::npos && said.find('\n', at) != std::string::npos) {
      port_ = static_cast<std::uint16_t>(std::atoi(said.c_str() + at + std::strlen(kListening)));
      return true;
    }
    if (stop && stop()) return Fail("the FTP server's start was stopped");
    if (Clock::now() >= deadline)
      return Fail("the FTP server did not listen within " + std::to_string(startTimeOutMs_) +
                  " ms" + (said.empty() ? std::string() : ": " + LastLine(said)));
    pollfd wait{output, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kPollSliceMs);
    // A timed-out or interrupted poll just loops back to the stop and deadline checks.
    if (ready <= 0) continue;
    const ssize_t n = ::read(output, buffer, sizeof buffer);
    if (n > 0) {
      said.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return Fail("the FTP server ended at its start" +
                  (said.empty() ? std::string() : ": " + LastLine(said)));
    }
  }
}

void PcFtpServer::Stop() {
  // StopProcess is given 2000 ms for the child; errors from removing the folder are ignored, so
  // Stop can run twice.
  if (pid_ > 0) platform::process::StopProcess(pid_, std::chrono::milliseconds(2000));
  pid_ = -1;
  port_ = 0;
  if (!root_.empty()) {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    root_.clear();
  }
}
