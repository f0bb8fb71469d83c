#pragma once
// Address, connect and close of one console connection over a TCP socket.

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace kestrum {

// "No socket": descriptor values are never 0 here, since 0 is standard input.
inline constexpr int kNoSocket = -1;

class CTelnetConnection {
 public:
  // Codes of the connection record.
  enum Code {
    kOk = 0,
    kAddressNotParsed = 1,
    kNoSocketCreated = 2,
    kConnectFailed = 3,
    kCloseFailed = 4
  };

  // An unanswered connect gives up after this long instead of the kernel's two minutes.
  static constexpr int kConnectTimeoutMs = 21000;

  CTelnetConnection();

  // Parses `address` as a dotted IPv4 address by the classic rules ("10.1" is 10.0.0.1; the
  // all-ones address does not parse). On failure the socket address stays as it was.
  int SetAddress(const std::string& address, std::uint16_t port);
  // Makes a TCP socket and connects it; writes the descriptor to `socket` only on success.
  int Open(int& socket);
  // Pauses 100 ms, then closes.
  static int Close(int socket);

  const sockaddr_in& SocketAddress() const { return address_; }

 private:
  sockaddr_in address_{};
  int socket_ = kNoSocket;
  std::string addressText_;
  std::uint16_t port_ = 23;
};

}  // namespace kestrum
