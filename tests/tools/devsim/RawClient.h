#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A plain TCP client on loopback: what a device console sees from any telnet client without
// option negotiation. Reads are bounded by time-outs so a silent device fails a test, not hangs it.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return socket_ >= 0; }
  bool Send(std::string_view bytes);
  // One recv: the bytes one read delivered; empty when the device closed; nothing on time-out.
  std::optional<std::string> ReadChunk(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Reads until the text has arrived (returns all read), the device closes or the time-out passes.
  std::string ReadUntil(std::string_view text,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // True when the device closes the connection (end of stream or reset) within the time-out.
  bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool ClosedSeen() const { return closed_; }
  void Close();

 private:
  int socket_ = -1;
  bool closed_ = false;
};

// Logs in with the given lines answered in turn to the prompts the device shows.
std::string LogIn(RawClient& client, std::string_view login, std::string_view password);
