#pragma once
#include "Platform/net/Ipv4Address.h"

#include <cstdint>
#include <string>

namespace pelix {
using platform::net::Ipv4Address;
}  // namespace pelix

namespace pelix::core {

// Error codes a failed ping leaves, as the callers of the search server know them.
constexpr int kPingNoBufferSpace = 10055;
constexpr int kPingTimedOut = 10060;
constexpr int kPingUnexpectedReply = 59;

// One ICMP echo (platform::inet::Ping) with the search server's outcome: on failure `error` holds
// the reason's code as the server's callers know it (an errno value for a failed socket call).
bool PingHost(const std::string& host, Ipv4Address& replyFrom, uint32_t& roundTripMs,
              uint32_t timeoutMs, unsigned dataLength, int& error);

}  // namespace pelix::core
