/*
 * Finds the local IPv4 address the kernel would use toward a given address. It connects a UDP
 * socket, which sends nothing but fixes a route, then reads the socket's local name with
 * getsockname. The socket is closed before returning in every case.
 */
#include "Platform/inet/SourceAddress.h"

#include "Platform/net/Ipv4Address.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::inet {

std::string SourceAddressToward(const std::string& address) {
  const std::optional<platform::net::Ipv4Address> to = platform::net::Ipv4Address::Parse(address);
  if (!to) return {};
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(9);  // any port: a datagram socket's connect only picks the route
  peer.sin_addr.s_addr = to->NetworkOrder();
  sockaddr_in own{};
  socklen_t ownSize = sizeof(own);
  const bool found = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) == 0;
  ::close(fd);
  // A local address of zero means no source was chosen, so it is reported as empty.
  if (!found || own.sin_addr.s_addr == 0) return {};
  return platform::net::Ipv4Address::FromNetworkOrder(own.sin_addr.s_addr).ToString();
}

}  // namespace platform::inet
