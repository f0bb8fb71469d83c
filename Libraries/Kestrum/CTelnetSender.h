#pragma once
// Writes a text to the console one byte per send, optionally pausing after each byte.

#include "Platform/inet/TcpStream.h"

#include <cstdint>
#include <string_view>

namespace kestrum {

class CTelnetSender {
 public:
  explicit CTelnetSender(const platform::inet::TcpStream& stream) : stream_(stream) {}

  // Waits up to a second for the socket to take data, then sends byte by byte; stops at the
  // first byte the socket refuses. `pauseMs` is taken as signed: only a value above 0 pauses.
  // Returns false when not every byte went out.
  bool SendText(std::string_view text, std::uint32_t pauseMs = 0) const;

 private:
  static constexpr int kWritableWaitMs = 1000;
  const platform::inet::TcpStream& stream_;
};

}  // namespace kestrum
