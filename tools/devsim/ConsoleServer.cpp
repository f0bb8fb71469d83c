#include "tools/devsim/ConsoleServer.h"

#include "tools/devsim/ConsoleSession.h"
#include "tools/devsim/LeaseClient.h"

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

struct ConsoleServer::RunningSession {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// Pause before accepting again when the process has no descriptor left.
constexpr int kAcceptRetryMs = 100;

// The value of the address variable that asks the link for a lease.
constexpr const char* kLeaseAddress = "dhcp";

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

std::string PeerName(const sockaddr_in& peer) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

}  // namespace

ConsoleServer::ConsoleServer(DeviceProfile profile, unsigned maxSessions)
    : device_(std::make_unique<DeviceState>(std::move(profile))),
      maxSessions_(maxSessions == 0 ? 1 : maxSessions),
      dhcp_(device_->Profile().dhcp),
      web_(*device_),
      ftp_(*device_) {
  auto signal = [](const int& event) {
    return [&event] {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(event, &one, sizeof one);
    };
  };
  device_->OnReboot(signal(rebootEvent_));
  device_->OnFtp(signal(ftpEvent_));
  web_.OnRequest([this](const HttpRequest& request) { journal_.RecordWeb(Describe(request)); });
  device_->OnMove(signal(moveEvent_));
  device_->OnChange([this] {
    try {
      ftp_.RefreshCredentials();
    } catch (const std::exception&) {
      // The FTP side keeps the credentials it had; its folder is gone only at destruction.
    }
  });
}

ConsoleServer::~ConsoleServer() {
  Stop();
  device_->OnReboot({});
  device_->OnFtp({});
  device_->OnMove({});
  device_->OnChange({});
}

std::string ConsoleServer::Password() const { return device_->Password(); }

std::string ConsoleServer::Address() const {
  std::lock_guard lock(addressMutex_);
  return address_;
}

std::string ConsoleServer::DhcpPool() const {
  std::lock_guard lock(addressMutex_);
  return dhcp_.Pool();
}

std::string ConsoleServer::Variable(const std::string& name) const {
  return device_->Variable(name);
}

int ConsoleServer::OpenListener(const std::string& address, std::uint16_t& port,
                                bool beforeTheAddress) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
    throw std::runtime_error("not a dotted IPv4 address: \"" + address + "\"");

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw SystemError("socket");
  const int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (beforeTheAddress) ::setsockopt(listener, IPPROTO_IP, IP_FREEBIND, &on, sizeof on);
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
      ::listen(listener, 16) < 0) {
    const auto error = SystemError("listen on " + address + ":" + std::to_string(port));
    ::close(listener);
    throw error;
  }
  socklen_t length = sizeof local;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  port = ntohs(local.sin_port);
  return listener;
}

void ConsoleServer::Start(const std::string& address, std::uint16_t port) {
  if (Running())
    throw std::runtime_error("the console already listens on " + address_ + ":" +
                             std::to_string(port_));
  // A console on a free port (tests) takes free ports for its other sides too, unless told.
  if (port == 0) {
    webPort_ = webPort_ < 0 ? 0 : webPort_;
    ftpPort_ = ftpPort_ < 0 ? 0 : ftpPort_;
  }
  const int listener = OpenListener(address, port);
  int events[5];
  for (int& event : events) {
    event = ::eventfd(0, EFD_CLOEXEC);
    if (event < 0) {
      const auto error = SystemError("eventfd");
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
  moveEvent_ = events[4];
  port_ = port;
  {
    std::lock_guard lock(addressMutex_);
    address_ = address;
    link_ = FindLinkAddress(address).value_or(LinkAddress{{}, address, 32});
  }
  device_->Set("address", link_.Text());
  device_->Set("mac", LinkMac(link_.link));
  const auto& profile = device_->Profile();
  try {
    if (profile.http.enabled) {
      web_.Start(address, static_cast<std::uint16_t>(webPort_ >= 0 ? webPort_ : profile.http.port));
      webPort_ = web_.Port();
    }
    if (profile.ftp.enabled && profile.ftp.open == FtpOpen::AtStart) StartFtp();
    StartDhcp();
  } catch (...) {
    acceptor_ = std::thread([] {});
    Stop();
    throw;
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

void ConsoleServer::StartFtp() {
  if (ftp_.Running()) return;
  std::uint16_t port =
      static_cast<std::uint16_t>(ftpPort_ >= 0 ? ftpPort_ : device_->Profile().ftp.port);
  ftp_.Start(OpenListener(address_, port));
  ftpPort_ = ftp_.Port();
  ftpOpened_ = true;
}

void ConsoleServer::Stop() {
  if (!Running()) return;
  // The event is never read back, so it stays readable for every wait that polls it.
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(stopEvent_, &one, sizeof one);
  [[maybe_unused]] const auto alsoWritten = ::write(sessionStop_, &one, sizeof one);
  acceptor_.join();
  web_.Stop();
  ftp_.Stop();
  {
    std::lock_guard lock(addressMutex_);
    dhcp_.Stop();
  }
  if (listener_ >= 0) ::close(listener_);
  for (int* event : {&stopEvent_, &sessionStop_, &rebootEvent_, &ftpEvent_, &moveEvent_}) {
    ::close(*event);
    *event = -1;
  }
  listener_ = -1;
}

void ConsoleServer::StartDhcp() {
  if (!device_->Profile().dhcp.enabled) return;
  try {
    std::lock_guard lock(addressMutex_);
    dhcp_.Start(link_);
  } catch (const std::exception& error) {
    journal_.RecordClose(0, std::string("the DHCP side: ") + error.what());
  }
}

void ConsoleServer::GoDown() {
  ::close(listener_);
  listener_ = -1;
  web_.Stop();
  ftp_.Stop();
  const std::uint64_t one = 1;
  std::uint64_t count = 0;
  [[maybe_unused]] const auto written = ::write(sessionStop_, &one, sizeof one);
  ReapFinished(true);
  [[maybe_unused]] const auto reset = ::read(sessionStop_, &count, sizeof count);
}

bool ConsoleServer::ComeUp() {
  pollfd stop{stopEvent_, POLLIN, 0};
  while (listener_ < 0) {
    try {
      std::uint16_t port = port_;
      listener_ = OpenListener(Address(), port);
    } catch (const std::runtime_error&) {
      if (::poll(&stop, 1, kAcceptRetryMs) != 0) return false;
    }
  }
  const auto& profile = device_->Profile();
  try {
    if (profile.http.enabled) web_.Start(Address(), static_cast<std::uint16_t>(webPort_));
    // The FTP side is a process of its own, which may take seconds to start on a loaded
    // machine: it starts from the accept loop, after the console connections that wait, so
    // that the console greets at once as a device's does when it listens again.
    if (profile.ftp.enabled &&
        (profile.ftp.open == FtpOpen::AtStart || (profile.ftp.stayOpen && ftpOpened_))) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(ftpEvent_, &one, sizeof one);
    }
  } catch (const std::exception& error) {
    journal_.RecordClose(0, std::string("after coming back: ") + error.what());
  }
  return true;
}

void ConsoleServer::ResolveLease() {
  if (device_->Variable("address") != kLeaseAddress) return;
  const auto& side = device_->Profile().dhcpClient;
  std::string why = "the profile has no DHCP client";
  const auto lease = side.enabled ? TakeLease(side, link_.link, why) : std::nullopt;
  if (!lease) {
    journal_.RecordClose(0, "the address stays " + link_.Text() + ": " + why);
    device_->Set("address", link_.Text());
    return;
  }
  journal_.RecordClose(0, "leased " + lease->Text());
  device_->Set("address", lease->Text());
}

void ConsoleServer::TakeNewAddress() {
  const std::string wanted = device_->Variable("address");
  const auto target = ParseDeviceAddress(wanted, link_.prefix);
  if (target && target->Text() == link_.Text()) {
    if (wanted != link_.Text()) device_->Set("address", link_.Text());
    return;
  }
  std::string refusal;
  bool openedAhead = false;
  if (!target) {
    refusal = "not an address for the device: \"" + wanted + "\"";
  } else if (link_.link.empty()) {
    refusal = "no link holds " + link_.address;
  } else {
    // The console listens at the new address before the link holds it: a connect the moment
    // the address answers finds the console up, not refused.
    if (listener_ < 0) {
      try {
        std::uint16_t port = port_;
        listener_ = OpenListener(target->address, port, true);
        openedAhead = true;
      } catch (const std::runtime_error&) {
        // ComeUp opens it after the move.
      }
    }
    try {
      MoveLinkAddress(link_, {link_.link, target->address, target->prefix});
      std::lock_guard lock(addressMutex_);
      link_ = {link_.link, target->address, target->prefix};
      address_ = target->address;
    } catch (const std::exception& error) {
      refusal = error.what();
    }
  }
  if (!refusal.empty()) {
    if (openedAhead) {
      ::close(listener_);
      listener_ = -1;
    }
    journal_.RecordClose(0, "the address stays " + link_.Text() + ": " + refusal);
    device_->Set("address", link_.Text());
    return;
  }
  journal_.RecordClose(0, "moved to " + link_.Text());
  device_->Set("address", link_.Text());
  StartDhcp();
}

void ConsoleServer::TakeNewMac() {
  const std::string wanted = device_->Variable("mac");
  const std::string held = LinkMac(link_.link);
  if (wanted == held) return;
  const auto mac = ParseDeviceMac(wanted);
  std::string refusal;
  if (!mac) {
    refusal = "not a MAC for the device: \"" + wanted + "\"";
  } else if (*mac == held) {
    device_->Set("mac", held);
    return;
  } else if (link_.link.empty()) {
    refusal = "no link holds " + link_.address;
  } else {
    try {
      SetLinkMac(link_, *mac);
    } catch (const std::exception& error) {
      refusal = error.what();
    }
  }
  if (!refusal.empty()) {
    journal_.RecordClose(0, "the MAC stays " + held + ": " + refusal);
    device_->Set("mac", held);
    return;
  }
  journal_.RecordClose(0, "MAC now " + *mac);
  device_->Set("mac", *mac);
}

// The device goes down: every side stops, connections are refused for the reboot time, then it
// comes back on the same ports (at the address a pending value names) with the values the
// reboot applies. False when stopped meanwhile.
bool ConsoleServer::Reboot() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto drained = ::read(rebootEvent_, &count, sizeof count);
  GoDown();
  device_->ApplyReboot();
  pollfd stop{stopEvent_, POLLIN, 0};
  if (::poll(&stop, 1, device_->Profile().rebootTimeMs) != 0) return false;
  ResolveLease();
  TakeNewMac();
  TakeNewAddress();
  if (!ComeUp()) return false;
  ++bootCount_;
  return true;
}

// A command set the device's address: its sessions end, its link takes the new address, and
// every side listens there. False when stopped meanwhile.
bool ConsoleServer::Move() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto drained = ::read(moveEvent_, &count, sizeof count);
  const std::string before = link_.Text();
  // The lease is asked for while the sessions still run, as a device keeps its old address until
  // it has a new one.
  ResolveLease();
  // The MAC first: the move's announcement then names the new one.
  TakeNewMac();
  const auto target = ParseDeviceAddress(device_->Variable("address"), link_.prefix);
  if (!target || target->Text() == before || link_.link.empty() || !WhyNoMove().empty()) {
    TakeNewAddress();  // the same address, or a note why the device stays
    return true;
  }
  // A device applies its new address a moment after it answered: the old one serves until then.
  pollfd stop{stopEvent_, POLLIN, 0};
  if (device_->Profile().moveTimeMs > 0 && ::poll(&stop, 1, device_->Profile().moveTimeMs) != 0)
    return false;
  GoDown();
  TakeNewAddress();
  if (!ComeUp()) return false;
  if (link_.Text() != before) ++moveCount_;
  return true;
}

void ConsoleServer::AcceptLoop() {
  for (;;) {
    pollfd fds[5] = {{stopEvent_, POLLIN, 0},
                     {rebootEvent_, POLLIN, 0},
                     {ftpEvent_, POLLIN, 0},
                     {listener_, POLLIN, 0},
                     {moveEvent_, POLLIN, 0}};
    if (::poll(fds, 5, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents) {
      if (!Reboot()) break;
      continue;
    }
    if (fds[4].revents) {
      if (!Move()) break;
      continue;
    }
    // A console connection that waits goes first; the FTP event stays readable meanwhile.
    if (fds[2].revents && !fds[3].revents) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto drained = ::read(ftpEvent_, &count, sizeof count);
      try {
        StartFtp();
      } catch (const std::exception& error) {
        journal_.RecordClose(0, std::string("the FTP side: ") + error.what());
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
        ReapFinished(false);
        pollfd stop{stopEvent_, POLLIN, 0};
        ::poll(&stop, 1, kAcceptRetryMs);
      }
      continue;  // otherwise the peer gave up before we took it
    }
    const unsigned id = ++sessionCount_;
    journal_.RecordOpen(id, PeerName(peer));
    ReapFinished(false);
    if (sessions_.size() >= maxSessions_) {
      ::close(client);
      journal_.RecordClose(id, "too many sessions");
      continue;
    }
    // Replies leave in the write that carries them: clients match the prompt within one read.
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    RunningSession running;
    try {
      running.thread = std::thread([this, client, id, done = running.done] {
        ConsoleSession(client, sessionStop_, id, *device_, journal_, holds_).Run();
        *done = true;
      });
    } catch (const std::system_error&) {
      ::close(client);
      journal_.RecordClose(id, "no thread for the session");
      continue;
    }
    sessions_.push_back(std::move(running));
  }
  ReapFinished(true);
}

void ConsoleServer::ReapFinished(bool all) {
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
