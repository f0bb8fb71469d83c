#pragma once
// One ICMP echo over a raw socket (needs CAP_NET_RAW): send one request, wait a bounded time for
// one datagram and accept it when it is an echo reply with our identifier.

#include "Platform/net/Ipv4Address.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::inet {

struct PingResult {
  enum class Outcome {
    Replied,
    RequestTooShort,  // fewer than 8 data bytes asked for
    Unresolved,       // the host name gave no IPv4 address
    TimedOut,
    UnexpectedReply,  // the one datagram was not our echo reply
    SystemError,      // a socket call failed: systemError holds its errno
  };
  Outcome outcome = Outcome::SystemError;
  int systemError = 0;
  net::Ipv4Address replyFrom;
  std::uint32_t roundTripMs = 0;

  bool Replied() const { return outcome == Outcome::Replied; }
};

// The 8-byte ICMP echo header, a 4-byte time stamp and `dataLength` bytes of 0x45; identifier and
// time stamp in little-endian order, checksum over the whole message.
std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint32_t timeStamp,
                                           std::size_t dataLength);
// The ones' complement sum over little-endian words.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t length);

// `host` is a dotted quad or a name. Only the low byte of `dataLength` counts. Our own echo
// requests (seen when the target is one of the PC's addresses) are filtered out by the socket,
// so they do not count as the one datagram.
PingResult Ping(const std::string& host, std::uint32_t timeoutMs, unsigned dataLength);

}  // namespace platform::inet
