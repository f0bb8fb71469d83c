/*
 * Runs one platform ping and turns its outcome into the caller's error code, filling the reply
 * address and round-trip time only on a reply.
 */
#include "Libraries/Pelix/core/PingHost.h"

#include "Platform/inet/Ping.h"

#include <cerrno>

namespace pelix::core {

namespace {

// Replied gives 0; SystemError and any outcome not listed fall through to the socket call's own
// error value.
int ErrorCode(const platform::inet::PingResult& result) {
  using Outcome = platform::inet::PingResult::Outcome;
  switch (result.outcome) {
    case Outcome::Replied:
      return 0;
    case Outcome::RequestTooShort:
      return kPingNoBufferSpace;
    case Outcome::Unresolved:
      return EHOSTUNREACH;
    case Outcome::TimedOut:
      return kPingTimedOut;
    case Outcome::UnexpectedReply:
      return kPingUnexpectedReply;
    case Outcome::SystemError:
      break;
  }
  return result.systemError;
}

}  // namespace

bool PingHost(const std::string& host, Ipv4Address& replyFrom, uint32_t& roundTripMs,
              uint32_t timeoutMs, unsigned dataLength, int& error) {
  const auto result = platform::inet::Ping(host, timeoutMs, dataLength);
  error = ErrorCode(result);
  // On failure replyFrom and roundTripMs keep whatever the caller passed in.
  if (!result.Replied()) return false;
  replyFrom = result.replyFrom;
  roundTripMs = result.roundTripMs;
  return true;
}

}  // namespace pelix::core
