/*
 * Sends a text through the stream one byte at a time, pausing as asked.
 */
#include "Libraries/Kestrum/CTelnetSender.h"

namespace kestrum {

bool CTelnetSender::SendText(std::string_view text, std::uint32_t pauseMs) const {
  return stream_.SendBytewise(text, kWritableWaitMs, static_cast<std::int32_t>(pauseMs));
}

}  // namespace kestrum
