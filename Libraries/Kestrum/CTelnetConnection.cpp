/*
 * Keeps the parsed IPv4 address and port of one console connection, and maps the stream's connect
 * and close outcomes to the record's codes; Open uses whatever address the last successful
 * SetAddress left.
 */
#include "Libraries/Kestrum/CTelnetConnection.h"

namespace kestrum {

CTelnetConnection::CTelnetConnection() { SetAddress("192.168.1.1", 23); }

int CTelnetConnection::SetAddress(const std::string& address, std::uint16_t port) {
  addressText_ = address;
  std::optional<platform::net::Ipv4Address> parsed =
      platform::net::Ipv4Address::ParseClassic(address);
  if (!parsed) return kAddressNotParsed;
  address_ = *parsed;
  port_ = port;
  return kOk;
}

int CTelnetConnection::Open(platform::inet::TcpStream& stream) {
  switch (stream.Connect(address_, port_, kConnectTimeoutMs)) {
    case platform::inet::TcpStream::ConnectStatus::Connected:
      return kOk;
    case platform::inet::TcpStream::ConnectStatus::NoSocket:
      return kNoSocketCreated;
    case platform::inet::TcpStream::ConnectStatus::Failed:
      // A failed connect, or any other status, falls through to kConnectFailed.
      break;
  }
  return kConnectFailed;
}

int CTelnetConnection::Close(platform::inet::TcpStream& stream) {
  return stream.Close(kClosePauseMs) ? kOk : kCloseFailed;
}

}  // namespace kestrum
