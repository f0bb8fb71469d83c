/*
 * Tells whether a TCP connect to address:port is accepted within boundMs, using a TcpStream that
 * closes the probe connection when it goes out of scope.
 */
#include "Platform/inet/PortCheck.h"

#include "Platform/inet/TcpStream.h"

#include <algorithm>
#include <climits>

namespace platform::inet {

bool CheckTcpPort(net::Ipv4Address address, unsigned port, unsigned boundMs) {
  TcpStream probe;
  return probe.Connect(address, static_cast<std::uint16_t>(port),
                       static_cast<int>(std::min<unsigned>(boundMs, INT_MAX))) ==
         TcpStream::ConnectStatus::Connected;
}

}  // namespace platform::inet
