/*
 * Drives the senders with a Recorder that keeps every sent frame and log line. The recorded frames
 * are parsed back as ARP to check targets and sender addresses. Covers the subnet and entry
 * sweeps, DHCP and storage-device discovers per interface address, the maker-network check,
 * network address lookup and the logging around FilterList.
 */
#include <gtest/gtest.h>

#include "Libraries/Pelix/capture/FrameParsers.h"
#include "tests/Libraries/Pelix/capture/FrameTestSupport.h"
#include "Libraries/Pelix/capture/Sniffers.h"

namespace pelix {
namespace {

using test::Bytes;
using test::kOwnMac;

struct Recorder {
  std::vector<Bytes> frames;
  std::vector<std::string> lines;
  // The lambdas capture `this`, so the Recorder must outlive the sender and sink it hands out.
  capture::FrameSender Sender() {
    return [this](std::span<const std::uint8_t> frame) {
      frames.emplace_back(frame.begin(), frame.end());
    };
  }
  capture::LogSink Log() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  // Assumes every recorded frame parses as ARP.
  std::vector<capture::ArpFrame> Requests() const {
    std::vector<capture::ArpFrame> requests;
    for (const auto& f : frames) requests.push_back(*capture::ParseArpFrame(f));
    return requests;
  }
};

capture::CaptureInterface Iface(std::vector<AddressWithMask> addresses) {
  return {"pc0", kOwnMac, std::move(addresses)};
}

// own is the interface address, network the entry handed to GetAddressUsingSubnet, and firstTarget
// the first address asked for.
struct SweepCase {
  const char* name;
  AddressWithMask own;
  AddressWithMask network;
  Ipv4Address firstTarget;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SubnetSweepTest : public testing::TestWithParam<SweepCase> {};

// Only the last byte moves, from firstTarget up to 254, giving 254 - first + 1 requests. Class24
// sends 254 requests and UpperHalfOfA25 sends 126. The /16 case stops after 10.1.0.254. A
// successful sweep writes no log line.
TEST_P(SubnetSweepTest, SweepsOnlyTheLastByteUpTo254) {
  const auto& c = GetParam();
  Recorder recorder;
  const std::vector<AddressWithMask> networks{c.network};
  capture::GetAddressUsingSubnet(recorder.Sender(), Iface({c.own}), networks, recorder.Log());
  const auto requests = recorder.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().targetIp, c.firstTarget);
  EXPECT_EQ(requests.back().targetIp,
            (Ipv4Address{c.firstTarget[0], c.firstTarget[1], c.firstTarget[2], 254}));
  EXPECT_EQ(requests.size(), 254u - c.firstTarget[3] + 1);
  for (const auto& r : requests) {
    EXPECT_EQ(r.senderIp, c.own.address);
    EXPECT_EQ(r.senderMac, kOwnMac);
  }
  EXPECT_TRUE(recorder.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, SubnetSweepTest,
                         testing::Values(SweepCase{"Class24",
                                                   {{192, 168, 1, 33}, {255, 255, 255, 0}},
                                                   {{192, 168, 1, 0}, {255, 255, 255, 0}},
                                                   {192, 168, 1, 1}},
                                         SweepCase{"Class16SweepsTheFirstBlockOnly",
                                                   {{10, 1, 5, 7}, {255, 255, 0, 0}},
                                                   {{10, 1, 0, 0}, {255, 255, 0, 0}},
                                                   {10, 1, 0, 1}},
                                         SweepCase{"UpperHalfOfA25",
                                                   {{192, 168, 1, 200}, {255, 255, 255, 128}},
                                                   {{192, 168, 1, 128}, {255, 255, 255, 128}},
                                                   {192, 168, 1, 129}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetAddressUsingSubnet, SkipsNetworksWithoutAnAddressOfOurs) {
  Recorder recorder;
  const std::vector<AddressWithMask> networks{{{10, 9, 9, 0}, {255, 255, 255, 0}},
                                              {{0, 0, 0, 0}, {0, 0, 0, 0}}};
  capture::GetAddressUsingSubnet(recorder.Sender(),
                                 Iface({{{192, 168, 1, 33}, {255, 255, 255, 0}}}), networks,
                                 recorder.Log());
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"GetAddressUsingSubnet error 1: 10.9.9.0",
                                                      "GetAddressUsingSubnet error 1: 0.0.0.0"}));
}

TEST(SendArpSweep, AsksEachAddressFromOurAddressInItsNetwork) {
  Recorder recorder;
  const std::vector<AddressWithMask> entries{{{192, 168, 1, 60}, {255, 255, 255, 0}},
                                             {{10, 0, 0, 7}, {255, 255, 255, 0}}};
  capture::SendArpSweep(recorder.Sender(), Iface({{{192, 168, 1, 33}, {255, 255, 255, 0}}}),
                        entries);
  const auto requests = recorder.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].targetIp, (Ipv4Address{192, 168, 1, 60}));
  EXPECT_EQ(requests[0].senderIp, (Ipv4Address{192, 168, 1, 33}));
  EXPECT_EQ(requests[1].targetIp, (Ipv4Address{10, 0, 0, 7}));
  EXPECT_EQ(requests[1].senderIp, (Ipv4Address{10, 0, 0, 0}));
}

// Nothing goes out both with no addresses and with a first address that is all zero.
TEST(SendArpSweep, SendsNothingWithoutAFirstAddress) {
  const std::vector<AddressWithMask> entries{{{192, 168, 1, 60}, {255, 255, 255, 0}}};
  for (const auto& addresses :
       {std::vector<AddressWithMask>{}, std::vector<AddressWithMask>{{{}, {}}}}) {
    Recorder recorder;
    capture::SendArpSweep(recorder.Sender(), Iface(addresses), entries);
    EXPECT_TRUE(recorder.frames.empty());
  }
}

// One discover per interface address, in order, byte-equal to BuildDhcpDiscover.
TEST(SendDhcpDiscover, SendsOneDiscoverPerAddress) {
  Recorder recorder;
  capture::SendDhcpDiscover(recorder.Sender(), Iface({{{192, 168, 1, 33}, {255, 255, 255, 0}},
                                                      {{10, 0, 0, 2}, {255, 0, 0, 0}}}));
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[0], capture::BuildDhcpDiscover(kOwnMac, {192, 168, 1, 33}));
  EXPECT_EQ(recorder.frames[1], capture::BuildDhcpDiscover(kOwnMac, {10, 0, 0, 2}));
}

TEST(SendNasDiscover, SendsOneDatagramPerAddressWithItsMask) {
  Recorder recorder;
  capture::SendNasDiscover(recorder.Sender(), Iface({{{10, 0, 0, 2}, {255, 0, 0, 0}}}));
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_EQ(recorder.frames[0], capture::BuildNasDiscover(kOwnMac, {10, 0, 0, 2}, {255, 0, 0, 0}));
}

TEST(IsInMakerNetwork, ComparesUnderTheInterfaceAddressMask) {
  const std::vector<AddressWithMask> maker{{{10, 77, 0, 0}, {255, 255, 0, 0}}};
  EXPECT_TRUE(capture::IsInMakerNetwork(Iface({{{10, 77, 3, 4}, {255, 255, 0, 0}}}), maker));
  EXPECT_FALSE(capture::IsInMakerNetwork(Iface({{{10, 77, 3, 4}, {255, 255, 255, 255}}}), maker));
  EXPECT_FALSE(capture::IsInMakerNetwork(Iface({{{192, 168, 1, 33}, {255, 255, 255, 0}}}), maker));
  EXPECT_FALSE(capture::IsInMakerNetwork(Iface({{{10, 77, 3, 4}, {255, 255, 0, 0}}}), {}));
  // An interface without an address lists 0.0.0.0/0.0.0.0, which lies in no network.
  EXPECT_FALSE(capture::IsInMakerNetwork(Iface({{{0, 0, 0, 0}, {0, 0, 0, 0}}}), maker));
}

TEST(FindAddressInNetwork, GivesOurAddressOrTheNetworkWithLastByteZero) {
  const auto iface = Iface({{{0, 0, 0, 0}, {0, 0, 0, 0}}, {{192, 168, 1, 5}, {255, 255, 255, 0}}});
  EXPECT_EQ(FindAddressInNetwork(iface, {192, 168, 1, 77}), (Ipv4Address{192, 168, 1, 5}));
  EXPECT_EQ(FindAddressInNetwork(iface, {10, 0, 0, 7}), (Ipv4Address{10, 0, 0, 0}));
}

// Two nodes with the same MAC become one; log lines come before and after the removal.
TEST(FilterList, LogsAroundTheRemoval) {
  Recorder recorder;
  std::vector<capture::SniffedNode> nodes{{{1, 1, 1, 1}, kOwnMac, {}, {}, {}},
                                          {{1, 1, 1, 2}, kOwnMac, {}, {}, {}}};
  capture::FilterList(nodes, recorder.Log());
  EXPECT_EQ(nodes.size(), 1u);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"FilterList", "FilterList finished"}));
}

}  // namespace
}  // namespace pelix
