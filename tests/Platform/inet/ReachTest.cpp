#include "Platform/inet/Ping.h"
#include "Platform/inet/PortCheck.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::inet;
using platform::net::Ipv4Address;

TEST(EchoRequest, LayoutAndChecksum) {
  auto m = BuildEchoRequest(0x1234, 0xAABBCCDD, 32);
  ASSERT_EQ(m.size(), 44u);
  EXPECT_EQ(m[0], 8);
  EXPECT_EQ(m[1], 0);
  EXPECT_EQ(m[4], 0x34);
  EXPECT_EQ(m[5], 0x12);
  EXPECT_EQ(m[6] | m[7], 0);
  EXPECT_EQ(m[8], 0xDD);
  EXPECT_EQ(m[11], 0xAA);
  for (size_t i = 12; i < m.size(); ++i) EXPECT_EQ(m[i], 0x45);
  // A message carrying its checksum sums to zero.
  EXPECT_EQ(InternetChecksum(m.data(), m.size()), 0);
}

// Refused before any socket is opened; the answers are tested inside the network rig.
TEST(Ping, ShortDataIsRefused) {
  EXPECT_EQ(Ping("127.0.0.1", 1000, 7).outcome, PingResult::Outcome::RequestTooShort);
  // Only the low byte of the length counts.
  EXPECT_EQ(Ping("127.0.0.1", 1000, 0x100 + 4).outcome, PingResult::Outcome::RequestTooShort);
}

TEST(PortCheck, AcceptedAndRefusedOnLoopback) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length), 0);
  const unsigned port = ntohs(a.sin_port);
  EXPECT_TRUE(CheckTcpPort(Ipv4Address(127, 0, 0, 1), port, 2000));
  close(fd);
  EXPECT_FALSE(CheckTcpPort(Ipv4Address(127, 0, 0, 1), port, 2000));
}
