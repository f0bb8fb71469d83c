/*
 * Implements RawClient over one blocking loopback socket. ReadChunk is the only read path: it
 * waits in poll for the time-out and marks closed_ on end of stream or error. ReadUntil and
 * WaitClosed repeat ReadChunk against a steady-clock deadline, and LogIn is built on ReadUntil and
 * Send.
 */
#include "tests/tools/devsim/RawClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawClient::RawClient(std::uint16_t port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect closes the socket and leaves -1, so Connected() reports a refusal, which the
  // tests use as a probe.
  if (socket_ >= 0 &&
      ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    Close();
}

RawClient::~RawClient() { Close(); }

void RawClient::Close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; partial
    // sends are resumed.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::optional<std::string> RawClient::ReadChunk(std::chrono::milliseconds timeout) {
  pollfd fd{socket_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  char buffer[65536];
  const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
  // End of stream and error both mark closed_ and return empty text, which callers can tell apart
  // from nullopt for a time-out.
  if (received <= 0) {
    closed_ = true;
    return std::string();
  }
  return std::string(buffer, static_cast<std::size_t>(received));
}

std::string RawClient::ReadUntil(std::string_view text, std::chrono::milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + timeout;
  std::string all;
  // The whole buffer is searched each round, so text split over two chunks is still found.
  while (all.find(text) == std::string::npos && !closed_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0) break;
    const auto chunk = ReadChunk(left);
    if (!chunk) break;
    all += *chunk;
  }
  return all;
}

bool RawClient::WaitClosed(std::chrono::milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + timeout;
  while (!closed_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    // Data that arrives meanwhile is dropped; only a close ends the wait with true.
    if (left.count() <= 0 || !ReadChunk(left)) return false;
  }
  return true;
}

std::string LogIn(RawClient& client, std::string_view login, std::string_view password) {
  std::string seen = client.ReadUntil("Login: ");
  client.Send(std::string(login) + "\r");
  seen += client.ReadUntil("Password: ");
  client.Send(std::string(password) + "\r");
  return seen;
}
