#pragma once
// Loopback ports with a known misbehaviour, for client tests: one that refuses connections, and a
// listener that never accepts.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

// Binds a loopback socket to a free port; the caller closes it.
inline int BoundLoopbackSocket(std::uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// A free loopback port that refuses connections.
inline std::uint16_t RefusedLoopbackPort() {
  std::uint16_t port = 0;
  close(BoundLoopbackSocket(port));
  return port;
}

// Listens with the given queue length and never accepts: connections wait in the queue, and once
// it is full further connection requests go unanswered.
class SilentListener {
 public:
  explicit SilentListener(int backlog) : fd_(BoundLoopbackSocket(port_)) { listen(fd_, backlog); }
  ~SilentListener() {
    for (const int filler : fillers_)
      if (filler >= 0) close(filler);
    close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::uint16_t Port() const { return port_; }
  // Fills the queue so that the next connection request is dropped.
  void FillQueue() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    for (int i = 0; i < 3; ++i) {
      fillers_[i] = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fillers_[i], reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
  }

 private:
  std::uint16_t port_ = 0;
  int fd_;
  int fillers_[3] = {-1, -1, -1};
};
