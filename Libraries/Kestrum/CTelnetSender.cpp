#include "Libraries/Kestrum/CTelnetSender.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

namespace kestrum {

bool CTelnetSender::SendText(std::string_view text, std::uint32_t pauseMs) const {
  if (socket_ < 0) return text.empty();
  if (text.empty()) return true;
  pollfd writable{socket_, POLLOUT, 0};
  poll(&writable, 1, 1000);
  const auto pause = static_cast<std::int32_t>(pauseMs);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // MSG_NOSIGNAL: a device that hung up must not kill the process with SIGPIPE.
    // Without pauses the bytes of one text may share a segment (MSG_MORE until the last);
    // with pauses each byte leaves on its own, as slow consoles need.
    int flags = MSG_NOSIGNAL;
    if (pause <= 0 && i + 1 < text.size()) flags |= MSG_MORE;
    ssize_t sent;
    do {
      sent = send(socket_, &text[i], 1, flags);
    } while (sent < 0 && errno == EINTR);
    if (sent != 1) return false;
    if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
  return true;
}

}  // namespace kestrum
