#include "tools/devsim/ConsoleServer.h"

#include "tools/devsim/ConsoleSession.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

struct ConsoleServer::Running {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// Pause before accepting again when the process has no descriptor left.
constexpr int kAcceptRetryMs = 100;

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

std::string peerName(const sockaddr_in& peer) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

}  // namespace

ConsoleServer::ConsoleServer(DeviceProfile profile, unsigned maxSessions)
    : device_(std::make_unique<DeviceState>(std::move(profile))),
      maxSessions_(maxSessions == 0 ? 1 : maxSessions),
      web_(*device_),
      ftp_(*device_) {
  auto signal = [](const int& event) {
    return [&event] {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(event, &one, sizeof one);
    };
  };
  device_->onReboot(signal(rebootEvent_));
  device_->onFtp(signal(ftpEvent_));
  device_->onChange([this] {
    try {
      ftp_.refreshCredentials();
    } catch (const std::exception&) {
      // The FTP side keeps the credentials it had; its folder is gone only at destruction.
    }
  });
}

ConsoleServer::~ConsoleServer() {
  stop();
  device_->onReboot({});
  device_->onFtp({});
  device_->onChange({});
}

std::string ConsoleServer::password() const { return device_->password(); }

std::string ConsoleServer::variable(const std::string& name) const {
  return device_->variable(name);
}

int ConsoleServer::openListener(const std::string& address, std::uint16_t& port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
    throw std::runtime_error("not a dotted IPv4 address: \"" + address + "\"");

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw systemError("socket");
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
      ::listen(listener, 16) < 0) {
    const auto error = systemError("listen on " + address + ":" + std::to_string(port));
    ::close(listener);
    throw error;
  }
  socklen_t length = sizeof local;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  port = ntohs(local.sin_port);
  return listener;
}

void ConsoleServer::start(const std::string& address, std::uint16_t port) {
  if (running())
    throw std::runtime_error("the console already listens on " + address_ + ":" +
                             std::to_string(port_));
  // A console on a free port (tests) takes free ports for its other sides too, unless told.
  if (port == 0) {
    webPort_ = webPort_ < 0 ? 0 : webPort_;
    ftpPort_ = ftpPort_ < 0 ? 0 : ftpPort_;
  }
  const int listener = openListener(address, port);
  int events[4];
  for (int& event : events) {
    event = ::eventfd(0, EFD_CLOEXEC);
    if (event < 0) {
      const auto error = systemError("eventfd");
      for (int* other = events; other != &event; ++other) ::close(*other);
      ::close(listener);
      throw error;
    }
  }
  listener_ = listener;
  stopEvent_ = events[0];
  sessionStop_ = events[1];
  rebootEvent_ = events[2];
  ftpEvent_ = events[3];
  port_ = port;
  address_ = address;
  const auto& profile = device_->profile();
  try {
    if (profile.http.enabled) {
      web_.start(address, static_cast<std::uint16_t>(webPort_ >= 0 ? webPort_ : profile.http.port));
      webPort_ = web_.port();
    }
    if (profile.ftp.enabled && profile.ftp.open == FtpOpen::AtStart) startFtp();
  } catch (...) {
    acceptor_ = std::thread([] {});
    stop();
    throw;
  }
  acceptor_ = std::thread([this] { acceptLoop(); });
}

void ConsoleServer::startFtp() {
  if (ftp_.running()) return;
  ftp_.start(address_,
             static_cast<std::uint16_t>(ftpPort_ >= 0 ? ftpPort_ : device_->profile().ftp.port));
  ftpPort_ = ftp_.port();
}

void ConsoleServer::stop() {
  if (!running()) return;
  // The event is never read back, so it stays readable for every wait that polls it.
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(stopEvent_, &one, sizeof one);
  [[maybe_unused]] const auto alsoWritten = ::write(sessionStop_, &one, sizeof one);
  acceptor_.join();
  web_.stop();
  ftp_.stop();
  if (listener_ >= 0) ::close(listener_);
  for (int* event : {&stopEvent_, &sessionStop_, &rebootEvent_, &ftpEvent_}) {
    ::close(*event);
    *event = -1;
  }
  listener_ = -1;
}

// The device goes down: every side stops, connections are refused for the reboot time, then it
// comes back on the same ports with the values the reboot applies. False when stopped meanwhile.
bool ConsoleServer::reboot() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto drained = ::read(rebootEvent_, &count, sizeof count);
  ::close(listener_);
  listener_ = -1;
  web_.stop();
  ftp_.stop();
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(sessionStop_, &one, sizeof one);
  reapFinished(true);
  [[maybe_unused]] const auto reset = ::read(sessionStop_, &count, sizeof count);
  device_->applyReboot();

  pollfd stop{stopEvent_, POLLIN, 0};
  if (::poll(&stop, 1, device_->profile().rebootTimeMs) != 0) return false;
  while (listener_ < 0) {
    try {
      std::uint16_t port = port_;
      listener_ = openListener(address_, port);
    } catch (const std::runtime_error&) {
      if (::poll(&stop, 1, kAcceptRetryMs) != 0) return false;
    }
  }
  const auto& profile = device_->profile();
  try {
    if (profile.http.enabled) web_.start(address_, static_cast<std::uint16_t>(webPort_));
    if (profile.ftp.enabled && profile.ftp.open == FtpOpen::AtStart) startFtp();
  } catch (const std::exception& error) {
    journal_.recordClose(0, std::string("after the reboot: ") + error.what());
  }
  ++bootCount_;
  return true;
}

void ConsoleServer::acceptLoop() {
  for (;;) {
    pollfd fds[4] = {{stopEvent_, POLLIN, 0},
                     {rebootEvent_, POLLIN, 0},
                     {ftpEvent_, POLLIN, 0},
                     {listener_, POLLIN, 0}};
    if (::poll(fds, 4, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents) {
      if (!reboot()) break;
      continue;
    }
    if (fds[2].revents) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto drained = ::read(ftpEvent_, &count, sizeof count);
      try {
        startFtp();
      } catch (const std::exception& error) {
        journal_.recordClose(0, std::string("the FTP side: ") + error.what());
      }
      continue;
    }
    if (!fds[3].revents) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int client =
        ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors or memory: the connection stays queued and the listener
        // readable, so pause (or stop) before trying again rather than spin. Finished
        // sessions give their descriptors back.
        reapFinished(false);
        pollfd stop{stopEvent_, POLLIN, 0};
        ::poll(&stop, 1, kAcceptRetryMs);
      }
      continue;  // otherwise the peer gave up before we took it
    }
    const unsigned id = ++sessionCount_;
    journal_.recordOpen(id, peerName(peer));
    reapFinished(false);
    if (sessions_.size() >= maxSessions_) {
      ::close(client);
      journal_.recordClose(id, "too many sessions");
      continue;
    }
    // Replies leave in the write that carries them: clients match the prompt within one read.
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Running running;
    try {
      running.thread = std::thread([this, client, id, done = running.done] {
        ConsoleSession(client, sessionStop_, id, *device_, journal_).run();
        *done = true;
      });
    } catch (const std::system_error&) {
      ::close(client);
      journal_.recordClose(id, "no thread for the session");
      continue;
    }
    sessions_.push_back(std::move(running));
  }
  reapFinished(true);
}

void ConsoleServer::reapFinished(bool all) {
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (all || *it->done) {
      it->thread.join();
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace devsim
