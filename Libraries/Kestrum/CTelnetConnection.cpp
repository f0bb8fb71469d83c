#include "Libraries/Kestrum/CTelnetConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kestrum {

namespace {

// Connects with a bound on the wait; the socket is left in blocking mode.
bool ConnectBounded(int fd, const sockaddr_in& address, int timeoutMs) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  int rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd pending{fd, POLLOUT, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      rc = poll(&pending, 1, static_cast<int>(left.count()));
      if (rc > 0) break;
      if (rc < 0 && errno != EINTR) return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

CTelnetConnection::CTelnetConnection() { SetAddress("192.168.1.1", 23); }

int CTelnetConnection::SetAddress(const std::string& address, std::uint16_t port) {
  addressText_ = address;
  port_ = port;
  in_addr_t parsed = inet_addr(address.c_str());
  if (parsed == INADDR_NONE) return kAddressNotParsed;
  address_.sin_family = AF_INET;
  address_.sin_port = htons(port);
  address_.sin_addr.s_addr = parsed;
  return kOk;
}

int CTelnetConnection::Open(int& socket) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return kNoSocketCreated;
  if (!ConnectBounded(fd, address_, kConnectTimeoutMs)) {
    ::close(fd);
    return kConnectFailed;
  }
  // The sender writes one byte per call; each byte leaves at once instead of waiting for the
  // acknowledgement of the one before.
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  socket_ = fd;
  socket = fd;
  return kOk;
}

int CTelnetConnection::Close(int socket) {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (socket < 0 || ::close(socket) != 0) return kCloseFailed;
  return kOk;
}

}  // namespace kestrum
