#pragma once
// A TCP stream over a plain socket, without Qt, for the telnet session server.

#include "Platform/inet/DescriptorWait.h"
#include "Platform/net/Ipv4Address.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::inet {

// Owns one connected socket; closing is the owner's choice of pause (see Close), the destructor
// closes at once.
class TcpStream {
 public:
  enum class ConnectStatus { Connected, NoSocket, Failed };

  TcpStream() = default;
  ~TcpStream();
  TcpStream(TcpStream&& other) noexcept;
  // Closes the stream's own connection first.
  TcpStream& operator=(TcpStream&& other) noexcept;
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Connects to address:port, giving up after `timeoutMs` instead of the kernel's two minutes.
  // The socket is close-on-exec, blocking once connected, and sends each write at once
  // (TCP_NODELAY). On success the stream holds the new connection (an earlier one is closed); on
  // failure it keeps what it had.
  ConnectStatus Connect(net::Ipv4Address address, std::uint16_t port, int timeoutMs);

  bool IsOpen() const { return fd_ >= 0; }
  // -1 when not open.
  int Descriptor() const { return fd_; }

  // Waits up to `writableWaitMs` for the socket to take data, then sends `text` one byte per
  // call, stopping at the first byte the socket refuses; false then. With `pauseMs` above 0 it
  // pauses that long after each byte and each byte leaves on its own; without, the bytes may
  // share a segment. A peer that hung up never raises SIGPIPE. Not open: true only for no text.
  bool SendBytewise(std::string_view text, int writableWaitMs, int pauseMs) const;
  Readiness WaitReadable(int timeoutMs) const;
  // One receive of at most `size` bytes: the count, 0 when the peer has closed, -1 on failure
  // (and when not open).
  long Receive(char* buffer, std::size_t size) const;
  // Drops the input that has already arrived, without waiting for more; the count dropped.
  std::size_t DiscardPending() const;
  // Pauses `pauseMs`, then closes; false when nothing was open or the close failed.
  bool Close(int pauseMs);

 private:
  int fd_ = -1;
};

}  // namespace platform::inet
