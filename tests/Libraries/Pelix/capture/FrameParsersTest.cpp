/*
 * Runs crafted Ethernet frames through the capture parsers and checks what each Accept function
 * makes of them. Each table case goes through ParseArpFrame or ParseUdpFrame, then
 * AcceptArpAnswer, AcceptDhcpOffer or AcceptNasReply. It expects either a node with the device's
 * address and MAC plus a mask or comment, or no node. Most frames are copies of one valid frame,
 * cut short or with one byte or field overwritten. Separate tests pin the log-line formats, the
 * mask scan and duplicate removal.
 */
#include "Libraries/Pelix/capture/FrameParsers.h"

#include <gtest/gtest.h>

#include "tests/Libraries/Pelix/capture/FrameTestSupport.h"

namespace pelix {
namespace frame_parsers_test {
namespace {

using test::Bytes;
using test::kDeviceMac;
using test::kOtherMac;
using test::kOwnMac;

const Ipv4Address kDeviceIp{192, 168, 1, 1};
const Ipv4Address kPcIp{192, 168, 1, 33};
const Ipv4Address kZeroIp{};

// The test build's maker prefix.
const capture::MakerPrefixTest kMakerFilter = [](const MacAddress& mac) {
  // Looks at the first three MAC bytes only. kDeviceMac (02 AB CD ...) passes and kOtherMac (02 11
  // 22 ...) fails, which separates the two prefix cases.
  return mac[0] == 0x02 && mac[1] == 0xAB && mac[2] == 0xCD;
};

// Takes the frame by value so the shared constant stays intact; resize drops every byte from
// `size` on.
Bytes Truncated(Bytes frame, std::size_t size) {
  frame.resize(size);
  return frame;
}

Bytes WithByte(Bytes frame, std::size_t offset, std::uint8_t value) {
  frame.at(offset) = value;
  return frame;
}

// Writes big-endian, as on the wire: WithU16(frame, 12, 0x0800) puts 08 at offset 12 and 00 at 13.
Bytes WithU16(Bytes frame, std::size_t offset, std::uint16_t value) {
  frame.at(offset) = static_cast<std::uint8_t>(value >> 8);
  frame.at(offset + 1) = static_cast<std::uint8_t>(value & 0xFF);
  return frame;
}

struct ArpCase {
  const char* name;
  Bytes frame;
  bool makerFilter;
  std::optional<Ipv4Address> expectedIp;  // null: no node
};

void PrintTo(const ArpCase& c, std::ostream* os) { *os << c.name; }

class ArpAnswerTest : public testing::TestWithParam<ArpCase> {};

// A frame that does not parse leaves node empty, so parse failures and rejections both count as no
// node. Every frame that parses must also give a non-empty log line. ReplyToUs shows that an empty
// MakerPrefixTest applies no prefix check.
TEST_P(ArpAnswerTest, AcceptsOnlyAnswersToUs) {
  const auto& c = GetParam();
  std::optional<capture::SniffedNode> node;
  if (const auto arp = capture::ParseArpFrame(c.frame)) {
    EXPECT_FALSE(capture::FormatArpLogLine(*arp).empty());
    node = capture::AcceptArpAnswer(*arp, kOwnMac,
                                    c.makerFilter ? kMakerFilter : capture::MakerPrefixTest{});
  }
  ASSERT_EQ(node.has_value(), c.expectedIp.has_value());
  if (node) {
    EXPECT_EQ(node->ip, *c.expectedIp);
    EXPECT_EQ(node->mac, kDeviceMac);
  }
}

// Device-to-PC reply, padded to 60 bytes by ArpReply; most cases start from it and change one
// thing.
const Bytes kReply = test::ArpReply(kDeviceMac, kDeviceIp, kOwnMac, kPcIp);

// Offsets count from the start of the frame, so the 14-byte Ethernet header comes first. Byte 21
// is the low byte of the ARP operation: setting it to 1 makes a request, which is still accepted.
// The target address ends at 14 + 28 = 42 bytes, so 42 bytes suffice and 41 do not. Offset 12
// holds the EtherType, and 0x0800 marks the frame as IPv4.
INSTANTIATE_TEST_SUITE_P(
    Frames, ArpAnswerTest,
    testing::Values(
        ArpCase{"ReplyToUs", kReply, false, kDeviceIp},
        ArpCase{"ReplyToUsFromMakerPrefix", kReply, true, kDeviceIp},
        ArpCase{"ReplyFromForeignPrefixWithFilterOn",
                test::ArpReply(kOtherMac, kDeviceIp, kOwnMac, kPcIp), true, std::nullopt},
        ArpCase{"ReplyToAnotherMac", test::ArpReply(kDeviceMac, kDeviceIp, kOtherMac, kPcIp), false,
                std::nullopt},
        ArpCase{"FromOurOwnMac", test::ArpReply(kOwnMac, kDeviceIp, kOwnMac, kPcIp), false,
                std::nullopt},
        ArpCase{"SenderAddressZero", test::ArpReply(kDeviceMac, kZeroIp, kOwnMac, kPcIp), false,
                std::nullopt},
        ArpCase{"OurOwnRequestSeenOnTheWire", capture::BuildArpRequest(kOwnMac, kPcIp, kDeviceIp),
                false, std::nullopt},
        ArpCase{"RequestFromDeviceIsAnAnswerToo", WithByte(kReply, 21, 1), false, kDeviceIp},
        ArpCase{"ExactlyFortyTwoBytes", Truncated(kReply, 42), false, kDeviceIp},
        ArpCase{"TruncatedBeforeTargetAddress", Truncated(kReply, 41), false, std::nullopt},
        ArpCase{"Empty", Bytes{}, false, std::nullopt},
        ArpCase{"NotArp", WithU16(kReply, 12, 0x0800), false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Sender first, then target. Each IP octet is right-aligned in three columns, and each MAC byte is
// lower-case hex in two columns followed by a dot, so 1 prints as "  1" and 0x02 as " 2.".
TEST(FormatArpLogLine, WritesAddressesAndMacs) {
  const auto arp = capture::ParseArpFrame(kReply);
  ASSERT_TRUE(arp);
  EXPECT_EQ(capture::FormatArpLogLine(*arp),
            "IP:192.168.  1.  1 -> 192.168.  1. 33 | MAC: 2.ab.cd. 0. 0. 1. ->  2. 0. 0. 0. 0.33.");
}

// DHCP answers.

Bytes BootpReply(const Bytes& options) {
  // The fixed BOOTP header is 236 bytes, so the options after the four-byte cookie start at
  // message byte 240.
  Bytes message(236, 0);
  // Operation 2 marks a reply; hardware type 1 with address length 6 describes Ethernet MACs.
  message[0] = 2;
  message[1] = 1;
  message[2] = 6;
  message[7] = 1;
  const Bytes cookie{0x63, 0x82, 0x53, 0x63};
  return test::Concat({message, cookie, options, {0xFF}});
}

// Server port 67 to client port 68; by default it is a broadcast from the device.
Bytes Offer(const Bytes& options, const MacAddress& to = kBroadcastMac,
            const MacAddress& from = kDeviceMac, const Ipv4Address& fromIp = kDeviceIp) {
  return test::UdpFrameTo(to, from, fromIp, 67, 68, BootpReply(options));
}

// Option 53 with length 1 and value 2 marks an offer; option 1 with length 4 carries the mask
// 255.255.0.0.
const Bytes kMessageTypeOffer{0x35, 0x01, 0x02};
const Bytes kMask16{0x01, 0x04, 0xFF, 0xFF, 0x00, 0x00};

struct DhcpCase {
  const char* name;
  Bytes frame;
  std::optional<Ipv4Address> expectedMask;  // null: no node
};

void PrintTo(const DhcpCase& c, std::ostream* os) { *os << c.name; }

class DhcpOfferTest : public testing::TestWithParam<DhcpCase> {};

// Every accepted case must carry the device's address and MAC; only the mask varies, falling back
// to kClassCMask when no whole mask is found.
TEST_P(DhcpOfferTest, ReadsServerAndMask) {
  const auto& c = GetParam();
  std::optional<capture::SniffedNode> node;
  if (const auto udp = capture::ParseUdpFrame(c.frame))
    node = capture::AcceptDhcpOffer(*udp, kOwnMac, {});
  ASSERT_EQ(node.has_value(), c.expectedMask.has_value());
  if (node) {
    EXPECT_EQ(node->ip, kDeviceIp);
    EXPECT_EQ(node->mac, kDeviceMac);
    EXPECT_EQ(node->mask, *c.expectedMask);
  }
}

const Bytes kOffer16 = Offer(test::Concat({kMessageTypeOffer, kMask16}));
// 14 bytes of Ethernet, 20 of IPv4 and two 2-byte ports put the UDP length field at 38.
const std::size_t kUdpLengthOffset = 38;
// UdpFrameTo sizes the frame to its datagram, so size minus the 34 header bytes is the UDP length
// as built.
const std::uint16_t kOffer16UdpLength = static_cast<std::uint16_t>(kOffer16.size() - 34);

// An IPv4 header of 24 bytes (one option word): the UDP header moves by four bytes.
Bytes WithIpOption(const Bytes& frame) {
  Bytes longer = frame;
  // 0x46 keeps version 4 and sets the header length nibble to 6 words. IpHeaderWithOptions only
  // passes if the parser finds the UDP header through this nibble, not at a fixed offset 34.
  longer[14] = 0x46;
  const Bytes option{0x01, 0x01, 0x01, 0x00};
  longer.insert(longer.begin() + 34, option.begin(), option.end());
  return longer;
}

// The scan is bounded by both the capture and the UDP length. Cutting three bytes removes the end
// option and the mask's last two bytes, so the default mask is used. A UDP length of 3 leaves no
// payload, yet the node is still accepted. Nibble 15 asks for a 60-byte IP header, more than a
// 60-byte frame holds after Ethernet. Nibbles 0 and 1 fall below the 20-byte minimum. Byte 23 is
// the IPv4 protocol field.
INSTANTIATE_TEST_SUITE_P(
    Frames, DhcpOfferTest,
    testing::Values(
        DhcpCase{"BroadcastWithoutMaskOption", Offer(kMessageTypeOffer), kClassCMask},
        DhcpCase{"ToUsWithMask16", Offer(test::Concat({kMessageTypeOffer, kMask16}), kOwnMac),
                 Ipv4Address{255, 255, 0, 0}},
        DhcpCase{
            "TwoMarksTheLastWins",
            Offer(test::Concat({kMask16, kMessageTypeOffer, {0x01, 0x04, 0xFF, 0x00, 0x00, 0x00}})),
            Ipv4Address{255, 0, 0, 0}},
        // The scan looks at the bytes, not at the options: an address ending in 1.4 inside the
        // router option marks the four bytes after it.
        DhcpCase{"MarkInsideAnotherOption",
                 Offer(test::Concat({kMask16,
                                     {0x03, 0x04, 0x0A, 0x00, 0x01, 0x04, 0x06, 0x04, 0x08, 0x08,
                                      0x08, 0x08}})),
                 Ipv4Address{0x06, 0x04, 0x08, 0x08}},
        DhcpCase{"IpHeaderWithOptions", WithIpOption(kOffer16), Ipv4Address{255, 255, 0, 0}},
        DhcpCase{"ToAnotherMac", Offer(kMask16, kOtherMac), std::nullopt},
        DhcpCase{"FromAddressZero", Offer(kMask16, kBroadcastMac, kDeviceMac, kZeroIp),
                 std::nullopt},
        DhcpCase{"OurOwnDiscover", capture::BuildDhcpDiscover(kOwnMac, kPcIp), std::nullopt},
        DhcpCase{
            "WrongPorts",
            test::UdpFrameTo(kBroadcastMac, kDeviceMac, kDeviceIp, 67, 67, BootpReply(kMask16)),
            std::nullopt},
        // Lengths that lie.
        DhcpCase{"UdpLengthBeyondCapture", WithU16(kOffer16, kUdpLengthOffset, 0xFFFF),
                 Ipv4Address{255, 255, 0, 0}},
        DhcpCase{"MaskCutByTheCapture", Truncated(kOffer16, kOffer16.size() - 3), kClassCMask},
        DhcpCase{
            "MaskCutByTheUdpLength",
            WithU16(kOffer16, kUdpLengthOffset, static_cast<std::uint16_t>(kOffer16UdpLength - 3)),
            kClassCMask},
        DhcpCase{"UdpLengthBelowHeader", WithU16(kOffer16, kUdpLengthOffset, 3), kClassCMask},
        DhcpCase{"IpHeaderLengthBeyondCapture", WithByte(Truncated(kOffer16, 60), 14, 0x4F),
                 std::nullopt},
        DhcpCase{"IpHeaderLengthZero", WithByte(kOffer16, 14, 0x40), std::nullopt},
        DhcpCase{"IpHeaderLengthFour", WithByte(kOffer16, 14, 0x41), std::nullopt},
        DhcpCase{"TruncatedInUdpHeader", Truncated(kOffer16, 41), std::nullopt},
        DhcpCase{"TruncatedInIpHeader", Truncated(kOffer16, 33), std::nullopt},
        DhcpCase{"Ipv6EtherType", WithU16(kOffer16, 12, 0x86DD), std::nullopt},
        DhcpCase{"NotIpVersion4", WithByte(kOffer16, 14, 0x65), std::nullopt},
        DhcpCase{"NotUdp", WithByte(kOffer16, 23, 6), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OfferedMask, PassesOverTheByteAfterEveryOne) {
  // 01 01 is passed over as a pair, so the 01 04 that starts at its second byte is no mark.
  EXPECT_EQ(capture::OfferedMask(Bytes{0x01, 0x01, 0x04, 0xFF, 0xFF, 0xFF, 0x00}), kClassCMask);
  // The leading 00 only moves the scan on one byte, so the 01 04 at offset 1 is a mark and gives
  // 255.255.255.128.
  EXPECT_EQ(capture::OfferedMask(Bytes{0x00, 0x01, 0x04, 0xFF, 0xFF, 0xFF, 0x80}),
            (Ipv4Address{255, 255, 255, 128}));
  EXPECT_EQ(capture::OfferedMask(Bytes{0x01}), kClassCMask);
  EXPECT_EQ(capture::OfferedMask(Bytes{0x01, 0x04}), kClassCMask);
  EXPECT_EQ(capture::OfferedMask(Bytes{}), kClassCMask);
}

TEST(FormatUdpLogLine, WritesAddressesAndPorts) {
  const auto udp = capture::ParseUdpFrame(kOffer16);
  ASSERT_TRUE(udp);
  EXPECT_EQ(capture::FormatUdpLogLine(*udp), "192.168.1.1.67 -> 255.255.255.255.68");
}

// Storage-device answers.

Bytes NasAnswer(const Bytes& payload, const MacAddress& from = kDeviceMac,
                const MacAddress& to = kBroadcastMac, std::uint16_t port = 50127) {
  return test::UdpFrameTo(to, from, kDeviceIp, port, port, payload);
}

struct NasCase {
  const char* name;
  Bytes frame;
  std::optional<std::string> expectedComment;  // null: no node
};

void PrintTo(const NasCase& c, std::ostream* os) { *os << c.name; }

class NasReplyTest : public testing::TestWithParam<NasCase> {};

TEST_P(NasReplyTest, ReadsTheModelText) {
  const auto& c = GetParam();
  std::optional<capture::SniffedNode> node;
  if (const auto udp = capture::ParseUdpFrame(c.frame))
    node = capture::AcceptNasReply(*udp, c.frame, kOwnMac, {});
  ASSERT_EQ(node.has_value(), c.expectedComment.has_value());
  if (node) {
    EXPECT_EQ(node->ip, kDeviceIp);
    EXPECT_EQ(node->mac, kDeviceMac);
    EXPECT_EQ(node->comment, *c.expectedComment);
  }
}

// Puts "MOD_ID" so that it starts at `frameOffset` of the frame (the payload starts at 42).
Bytes NasAnswerWithMarkAt(std::size_t frameOffset, const Bytes& after) {
  // The filler is frameOffset - 42 'x' bytes, so frameOffset must be at least 42.
  return NasAnswer(test::Concat({Bytes(frameOffset - 42, 'x'), test::Text("MOD_ID"), after}));
}

// The comment is the text after "MOD_ID" and one more byte, up to a tab or the frame's end; the
// last mark wins. The mark must end within the first 250 frame bytes: at 244 its six bytes end at
// 250 and count, at 245 they reach 251 and do not.
INSTANTIATE_TEST_SUITE_P(
    Frames, NasReplyTest,
    testing::Values(
        NasCase{"ModelUpToTab", NasAnswer(test::Text("\x01\x02MOD_ID=NAS-200\tFW=1.2")), "NAS-200"},
        NasCase{"ModelUpToEndOfFrame", NasAnswer(test::Text("MOD_ID=NAS-200")), "NAS-200"},
        NasCase{"LastMarkWins", NasAnswer(test::Text("MOD_ID=A\tMOD_ID=B\tX")), "B"},
        NasCase{"MarkAtEndOfFrame", NasAnswer(test::Text("MOD_ID")), ""},
        NasCase{"MarkEndsAtByte250", NasAnswerWithMarkAt(244, test::Text("=M")), "M"},
        NasCase{"MarkCrossesByte250", NasAnswerWithMarkAt(245, test::Text("=M")), std::nullopt},
        NasCase{"NoMark", NasAnswer(test::Text("MOD_I")), std::nullopt},
        NasCase{"FromOurOwnMac", NasAnswer(test::Text("MOD_ID=X"), kOwnMac), std::nullopt},
        NasCase{"NotBroadcast", NasAnswer(test::Text("MOD_ID=X"), kDeviceMac, kOwnMac),
                std::nullopt},
        NasCase{"WrongPort", NasAnswer(test::Text("MOD_ID=X"), kDeviceMac, kBroadcastMac, 50128),
                std::nullopt},
        NasCase{"OurOwnDiscovery", capture::BuildNasDiscover(kOwnMac, kPcIp, kClassCMask),
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The third node repeats kDeviceMac and is dropped; the first two keep their order.
TEST(RemoveDuplicateMacs, KeepsTheFirstNodeOfEachMac) {
  std::vector<capture::SniffedNode> nodes{{kDeviceIp, kDeviceMac, {}, {}, "pc0"},
                                          {Ipv4Address{192, 168, 1, 2}, kOtherMac, {}, {}, "pc0"},
                                          {Ipv4Address{192, 168, 1, 3}, kDeviceMac, {}, {}, "pc0"}};
  capture::RemoveDuplicateMacs(nodes);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].ip, kDeviceIp);
  EXPECT_EQ(nodes[1].mac, kOtherMac);
}

}  // namespace
}  // namespace frame_parsers_test
}  // namespace pelix
