#include "Platform/inet/TcpStream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace platform::inet {

namespace {

// Connects with a bound on the wait; the socket is left in blocking mode.
bool ConnectBounded(int fd, const sockaddr_in& address, int timeoutMs) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return false;
    if (WaitWritable(fd, timeoutMs) != Readiness::Ready) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

TcpStream::~TcpStream() {
  if (fd_ >= 0) ::close(fd_);
}

TcpStream::TcpStream(TcpStream&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpStream& TcpStream::operator=(TcpStream&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TcpStream::ConnectStatus TcpStream::Connect(net::Ipv4Address address, std::uint16_t port,
                                            int timeoutMs) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return ConnectStatus::NoSocket;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address.NetworkOrder();
  if (!ConnectBounded(fd, to, timeoutMs)) {
    ::close(fd);
    return ConnectStatus::Failed;
  }
  // Callers that write one byte per call want each byte to leave at once instead of waiting for
  // the acknowledgement of the one before.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return ConnectStatus::Connected;
}

bool TcpStream::SendBytewise(std::string_view text, int writableWaitMs, int pauseMs) const {
  if (fd_ < 0) return text.empty();
  if (text.empty()) return true;
  // Whatever the wait finds, the sends below report a socket that cannot take data.
  WaitWritable(fd_, writableWaitMs);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // MSG_NOSIGNAL: a peer that hung up must not kill the process with SIGPIPE. Without pauses
    // the bytes share a segment (MSG_MORE until the last); with pauses each leaves on its own,
    // as slow consoles need.
    int flags = MSG_NOSIGNAL;
    if (pauseMs <= 0 && i + 1 < text.size()) flags |= MSG_MORE;
    ssize_t sent;
    do {
      sent = send(fd_, &text[i], 1, flags);
    } while (sent < 0 && errno == EINTR);
    if (sent != 1) return false;
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  return true;
}

Readiness TcpStream::WaitReadable(int timeoutMs) const {
  return inet::WaitReadable(fd_, timeoutMs);
}

long TcpStream::Receive(char* buffer, std::size_t size) const {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t n = recv(fd_, buffer, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

std::size_t TcpStream::DiscardPending() const {
  if (fd_ < 0) return 0;
  std::size_t dropped = 0;
  char scratch[4096];
  for (;;) {
    const ssize_t n = recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
    if (n > 0) {
      dropped += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return dropped;  // nothing more waiting, the peer's end, or an error for the next call
  }
}

bool TcpStream::Close(int pauseMs) {
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  if (fd_ < 0) return false;
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

}  // namespace platform::inet
