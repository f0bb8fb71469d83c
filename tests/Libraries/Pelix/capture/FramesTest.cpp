/*
 * Pins the frame builders byte by byte against layouts spelled out in the tests. IPv4 and UDP
 * checksums are checked separately with a slow word-by-word sum, with the UDP pseudo-header
 * rebuilt from the frame's own fields.
 */
#include "Libraries/Pelix/capture/Frames.h"

#include <gtest/gtest.h>

#include "tests/Libraries/Pelix/capture/FrameTestSupport.h"

namespace pelix {
namespace {

using test::Bytes;
using test::kOwnMac;

const Ipv4Address kPcAddress{192, 168, 1, 33};

// No bounds check: offset + size must lie within the frame.
Bytes Slice(const Bytes& frame, std::size_t offset, std::size_t size) {
  return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(offset),
               frame.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

Bytes MacBytes() { return Bytes(kOwnMac.begin(), kOwnMac.end()); }

// Sums 16-bit words the slow way; a correct checksum makes the sum over the covered bytes
// (checksum field included) come to FFFF.
unsigned OnesComplementSum(const Bytes& bytes) {
  // The sum is unsigned long so it can grow before folding; an odd last byte counts as the high
  // half of a word.
  unsigned long sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    sum += static_cast<unsigned>(bytes[i]) * 256u + (i + 1 < bytes.size() ? bytes[i + 1] : 0u);
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<unsigned>(sum);
}

// Assumes a 20-byte IP header at 14. The pseudo-header is both addresses at 26, a zero byte,
// protocol 17 and the UDP length from bytes 38 and 39, followed by the datagram starting at 34.
void ExpectValidIpAndUdpChecksums(const Bytes& frame) {
  EXPECT_EQ(OnesComplementSum(Slice(frame, 14, 20)), 0xFFFFu) << "IPv4 header checksum";
  const std::size_t udpLength = frame[38] * 256u + frame[39];
  Bytes pseudo = Slice(frame, 26, 8);  // source and destination addresses
  pseudo.insert(pseudo.end(), {0, 17, static_cast<std::uint8_t>(udpLength >> 8),
                               static_cast<std::uint8_t>(udpLength & 0xFF)});
  const Bytes datagram = Slice(frame, 34, udpLength);
  pseudo.insert(pseudo.end(), datagram.begin(), datagram.end());
  EXPECT_EQ(OnesComplementSum(pseudo), 0xFFFFu) << "UDP checksum";
}

TEST(InternetChecksum, MatchesTheWorkedExampleOfRfc1071) {
  const Bytes bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  EXPECT_EQ(capture::InternetChecksum(bytes), 0x220D);
  const Bytes odd{0x01};
  // A single byte 0x01 counts as the word 0x0100, whose complement is 0xFEFF.
  EXPECT_EQ(capture::InternetChecksum(odd), 0xFEFF);
}

TEST(BuildArpRequest, LaysOutEveryByte) {
  const Bytes frame = capture::BuildArpRequest(kOwnMac, kPcAddress, Ipv4Address{192, 168, 1, 1});
  Bytes expected = test::Concat({Bytes(6, 0xFF),
                                 MacBytes(),
                                 {0x08, 0x06, 0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01},
                                 MacBytes(),
                                 {192, 168, 1, 33},
                                 Bytes(6, 0),
                                 {192, 168, 1, 1}});
  // Bytes 42 to 99 hold their own offset, making a 100-byte frame.
  for (unsigned offset = 42; offset < 100; ++offset)
    expected.push_back(static_cast<std::uint8_t>(offset));
  EXPECT_EQ(frame, expected);
}

TEST(BuildDhcpDiscover, LaysOutTheFrameAndTheBootpMessage) {
  const Bytes frame = capture::BuildDhcpDiscover(kOwnMac, kPcAddress);
  // 384 bytes: 14 Ethernet, 20 IPv4, 8 UDP, a 300-byte message and 42 bytes of padding. IP total
  // length 0x0148 = 328 is 20 + 308, and UDP length 308 is 8 + 300.
  ASSERT_EQ(frame.size(), 384u);
  EXPECT_EQ(Slice(frame, 0, 14), test::Concat({Bytes(6, 0xFF), MacBytes(), {0x08, 0x00}}));
  EXPECT_EQ(Slice(frame, 14, 10),
            (Bytes{0x45, 0x00, 0x01, 0x48, 0x00, 0x01, 0x00, 0x00, 0x80, 0x11}));
  EXPECT_EQ(Slice(frame, 26, 8), (Bytes{192, 168, 1, 33, 255, 255, 255, 255}));
  EXPECT_EQ(Slice(frame, 34, 6), (Bytes{0x00, 68, 0x00, 67, 0x01, 0x34}));  // ports, L = 308
  ExpectValidIpAndUdpChecksums(frame);

  const Bytes message = Slice(frame, 42, 300);
  EXPECT_EQ(Slice(message, 0, 16), (Bytes{1, 1, 6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(message, 16, 4), (Bytes{192, 168, 1, 33}));
  EXPECT_EQ(Slice(message, 20, 8), Bytes(8, 0));
  EXPECT_EQ(Slice(message, 28, 16), test::Concat({MacBytes(), Bytes(10, 0)}));
  EXPECT_EQ(Slice(message, 44, 192), Bytes(192, 0));
  const Bytes options = test::Concat(
      {{0x63, 0x82, 0x53, 0x63, 0x35, 0x01, 0x01, 0x74, 0x01, 0x01, 0x3D, 0x07, 0x01},
       MacBytes(),
       {0x32, 0x04, 0, 0, 0, 0, 0x3C, 0x08},
       test::Text("MSFT 5.0"),
       {0x37, 0x0B, 0x01, 0x0F, 0x03, 0x06, 0x2C, 0x2E, 0x2F, 0x1F, 0x21, 0xF9, 0x2B, 0xFF},
       Bytes(15, 0)});
  EXPECT_EQ(Slice(message, 236, 64), options);
  EXPECT_EQ(Slice(frame, 342, 42), Bytes(42, 0)) << "zero padding up to 384 bytes";
}

TEST(BuildNasDiscover, LaysOutTheFrameAndTheDatagram) {
  const Ipv4Address mask{255, 255, 0, 0};
  const Bytes frame = capture::BuildNasDiscover(kOwnMac, kPcAddress, mask);
  // 64 bytes: 34 header bytes, 8 of UDP, a 20-byte datagram and 2 padding bytes. Ports 0xC3CF are
  // 50127, and the UDP length is 28 = 8 + 20.
  ASSERT_EQ(frame.size(), 64u);
  EXPECT_EQ(Slice(frame, 16, 2), (Bytes{0x00, 48}));  // total length L + 20
  EXPECT_EQ(Slice(frame, 34, 6), (Bytes{0xC3, 0xCF, 0xC3, 0xCF, 0x00, 28}));
  EXPECT_EQ(Slice(frame, 42, 20), test::Concat({{0x00, 0x42, 0x01, 0x01},
                                                MacBytes(),
                                                {0x00, 0x14},
                                                {192, 168, 1, 33},
                                                {255, 255, 0, 0}}));
  // The two bytes past the UDP length must be zero.
  EXPECT_EQ(Slice(frame, 62, 2), Bytes(2, 0));
  ExpectValidIpAndUdpChecksums(frame);
}

}  // namespace
}  // namespace pelix
