#pragma once
#include "InAddr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelix {

// Error codes a failed ping leaves, as the callers of the search server know them.
constexpr int kPingNoBufferSpace = 10055;
constexpr int kPingTimedOut = 10060;
constexpr int kPingUnexpectedReply = 59;

// The 8-byte ICMP echo header and `dataLength` bytes of 0x45; identifier and time stamp in
// little-endian order, checksum over the whole message.
std::vector<uint8_t> BuildEchoRequest(uint16_t identifier, uint32_t timeStamp, size_t dataLength);
uint16_t InternetChecksum(const uint8_t* data, size_t length);

// One ICMP echo over a raw socket: send, wait up to `timeoutMs` for one datagram and accept it when
// it is an echo reply with our identifier. On failure `error` holds the reason's code. Our own
// echo requests (seen when the target is one of the PC's addresses) are filtered out by the
// socket, so they do not count as the one datagram.
bool PingHost(const std::string& host, InAddr& replyFrom, uint32_t& roundTripMs, uint32_t timeoutMs,
              unsigned dataLength, int& error);

}  // namespace pelix
