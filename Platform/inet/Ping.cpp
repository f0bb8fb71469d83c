/*
 * Sends one ICMP echo request over a raw IPv4 socket and reads back exactly one datagram. Ping
 * resolves the host, builds the request with BuildEchoRequest, sends it and waits up to the
 * timeout for the socket to become readable. It accepts the datagram only when it is an echo reply
 * carrying this process's identifier. Each failure point has its own outcome, and SocketCloser
 * closes the socket on every return.
 */
#include "Platform/inet/Ping.h"

#include "Platform/inet/DescriptorWait.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <linux/icmp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::inet {

namespace {

// A steady-clock millisecond count cut to 32 bits, so it wraps after about 49.7 days; here it
// serves only as the request's time stamp.
std::uint32_t TickCountMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Resolve(const std::string& host, in_addr& out) {
  // A dotted quad is taken as is; otherwise the first IPv4 result of getaddrinfo is used.
  if (inet_pton(AF_INET, host.c_str(), &out) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
  out = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
  freeaddrinfo(result);
  return true;
}

struct SocketCloser {
  int fd;
  ~SocketCloser() {
    if (fd >= 0) close(fd);
  }
};

PingResult Failed(PingResult::Outcome outcome, int systemError = 0) {
  PingResult result;
  result.outcome = outcome;
  result.systemError = systemError;
  return result;
}

}  // namespace

std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2)
    sum += static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8));
  if (length & 1) sum += data[length - 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint32_t timeStamp,
                                           std::size_t dataLength) {
  std::vector<std::uint8_t> message(12 + dataLength, 0x45);
  message[0] = 8;
  message[1] = 0;
  message[2] = message[3] = 0;
  message[4] = static_cast<std::uint8_t>(identifier);
  message[5] = static_cast<std::uint8_t>(identifier >> 8);
  message[6] = message[7] = 0;
  for (int i = 0; i < 4; ++i) message[8 + i] = static_cast<std::uint8_t>(timeStamp >> (8 * i));
  std::uint16_t sum = InternetChecksum(message.data(), message.size());
  // The sum was taken over little-endian words; store it the same way.
  message[2] = static_cast<std::uint8_t>(sum);
  message[3] = static_cast<std::uint8_t>(sum >> 8);
  return message;
}

PingResult Ping(const std::string& host, std::uint32_t timeoutMs, unsigned dataLength) {
  using Outcome = PingResult::Outcome;
  // Only the low byte counts, e.g. 300 gives 44, which then passes the minimum of 8.
  unsigned length = dataLength & 0xFF;
  if (length < 8) return Failed(Outcome::RequestTooShort);
  in_addr destination{};
  if (!Resolve(host, destination)) return Failed(Outcome::Unresolved);
  SocketCloser sock{socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP)};
  if (sock.fd < 0) return Failed(Outcome::SystemError, errno);
  // A raw ICMP socket sees every ICMP message of the host, our own echo request included when the
  // target is a local address. Filter out echo requests only: every other message still counts.
  icmp_filter filter{1u << ICMP_ECHO};
  setsockopt(sock.fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);

  // The low 16 bits of the process id set this process's replies apart from others the raw socket
  // sees.
  std::uint16_t identifier = static_cast<std::uint16_t>(getpid() & 0xFFFF);
  auto request = BuildEchoRequest(identifier, TickCountMs(), length);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = destination;
  auto sentAt = std::chrono::steady_clock::now();
  if (sendto(sock.fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to) < 0)
    return Failed(Outcome::SystemError, errno);

  const Readiness ready =
      WaitReadable(sock.fd, static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT32_MAX)));
  if (ready == Readiness::Failed) return Failed(Outcome::SystemError, errno);
  if (ready == Readiness::TimedOut) return Failed(Outcome::TimedOut);
  std::uint8_t datagram[1024];
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  ssize_t n = recvfrom(sock.fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from),
                       &fromLength);
  auto receivedAt = std::chrono::steady_clock::now();
  if (n < 0) return Failed(Outcome::SystemError, errno);
  // A raw IPv4 socket hands over the IP header too. Its length is the low nibble of the first byte
  // in 32-bit words, e.g. a nibble of 5 gives 20 bytes.
  std::size_t headerLength = static_cast<std::size_t>(datagram[0] & 0x0F) * 4;
  // The reply must hold a full 8-byte ICMP header, be of type 0 (echo reply) and carry the
  // identifier, read in the same little-endian order it was written.
  if (static_cast<std::size_t>(n) < headerLength + 8 || datagram[headerLength] != 0 ||
      static_cast<std::uint16_t>(datagram[headerLength + 4] | (datagram[headerLength + 5] << 8)) !=
          identifier)
    return Failed(Outcome::UnexpectedReply);
  PingResult result;
  result.outcome = Outcome::Replied;
  result.replyFrom = net::Ipv4Address::FromNetworkOrder(from.sin_addr.s_addr);
  result.roundTripMs = static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(receivedAt - sentAt).count());
  return result;
}

}  // namespace platform::inet
