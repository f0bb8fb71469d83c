#pragma once
// Address, connect and close of one console connection over a TCP stream.

#include "Platform/inet/TcpStream.h"
#include "Platform/net/Ipv4Address.h"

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
  // The pause before a connection is closed.
  static constexpr int kClosePauseMs = 100;

  CTelnetConnection();

  // Parses `address` as a dotted IPv4 address by the classic rules ("10.1" is 10.0.0.1; the
  // all-ones address does not parse). On failure the address stays as it was.
  int SetAddress(const std::string& address, std::uint16_t port);
  // Connects a new stream; `stream` takes the connection only on success.
  int Open(platform::inet::TcpStream& stream);
  // Pauses 100 ms, then closes.
  static int Close(platform::inet::TcpStream& stream);

  platform::net::Ipv4Address Address() const { return address_; }
  std::uint16_t Port() const { return port_; }

 private:
  platform::net::Ipv4Address address_;
  std::uint16_t port_ = 23;
  std::string addressText_;
};

}  // namespace kestrum
