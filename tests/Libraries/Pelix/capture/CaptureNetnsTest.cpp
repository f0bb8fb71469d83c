// Real captures in the network test lab: pc0 at 192.168.1.33/24 in the PC namespace, dev0 at
// 192.168.1.1/24 with the test maker prefix in the device namespace. The listeners run inside
// the PC namespace; nothing touches the machine's own namespace.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "Libraries/Pelix/capture/Sniffers.h"
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

namespace pelix {
namespace {

using netlab::LabOptions;
using netlab::NetLab;

// These values match the MAC and address strings SetUp gives the lab, so expected nodes can be
// compared whole.
const MacAddress kPcMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x33};
const MacAddress kDeviceMac{0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01};
const Ipv4Address kDeviceIp{192, 168, 1, 1};
const AddressWithMask kPcAddress{{192, 168, 1, 33}, {255, 255, 255, 0}};
const AddressWithMask kNetwork{{192, 168, 1, 0}, {255, 255, 255, 0}};

// Returns a predicate that checks the first three bytes of a MAC; Prefix(0x02, 0xAB, 0xCD) accepts
// kDeviceMac and rejects kPcMac, whose second byte is 0x00.
capture::MakerPrefixTest Prefix(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return [=](const MacAddress& mac) { return mac[0] == a && mac[1] == b && mac[2] == c; };
}

// Compares whole lines; a line that only contains the text does not match.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CaptureNetnsTest : public testing::Test {
 protected:
  void SetUp() override {
    NETLAB_REQUIRE_LAB();
    LabOptions options;
    options.pcAddress = "192.168.1.33/24";
    options.pcMac = "02:00:00:00:00:33";
    options.deviceMac = "02:ab:cd:00:00:01";
    // Each test gets a new lab built from these options.
    rig_ = std::make_unique<NetLab>(options);
  }

  // Each call returns new options, and every one of them appends its log lines to the same log_.
  capture::SnifferOptions Options() {
    capture::SnifferOptions options;
    options.log = [this](const std::string& line) { log_.push_back(line); };
    return options;
  }

  const capture::CaptureInterface pc0_{"pc0", kPcMac, {kPcAddress}};
  std::unique_ptr<NetLab> rig_;
  std::vector<std::string> log_;
  std::vector<capture::SniffedNode> nodes_;
};

TEST_F(CaptureNetnsTest, ArpSweepFindsTheDevice) {
  EXPECT_TRUE(rig_->InPc([&] {
    auto options = Options();
    options.makerPrefix = Prefix(0x02, 0xAB, 0xCD);
    EXPECT_TRUE(SnifferARP(pc0_, std::vector{kNetwork}, capture::ArpSender::SubnetSweep, 1000,
                           options, nodes_));
    EXPECT_EQ(nodes_, (std::vector<capture::SniffedNode>{{kDeviceIp, kDeviceMac, {}, {}, "pc0"}}));
    EXPECT_TRUE(Contains(log_, "Listening...")) << testing::PrintToString(log_);
    // In this log format, each IP byte is right-aligned in three characters and each MAC byte is
    // written in hex, padded to two characters and followed by a dot.
    EXPECT_TRUE(Contains(
        log_,
        "IP:192.168.  1.  1 -> 192.168.  1. 33 | MAC: 2.ab.cd. 0. 0. 1. ->  2. 0. 0. 0. 0.33."))
        << testing::PrintToString(log_);
  }));
}

// The device still answers, but its prefix 02:AB:CD is not 00:11:22, so the reply is dropped; the
// listen itself still reports success.
TEST_F(CaptureNetnsTest, ArpMakerFilterDropsAForeignPrefix) {
  EXPECT_TRUE(rig_->InPc([&] {
    auto options = Options();
    options.makerPrefix = Prefix(0x00, 0x11, 0x22);
    EXPECT_TRUE(SnifferARP(pc0_, std::vector{kNetwork}, capture::ArpSender::SubnetSweep, 1000,
                           options, nodes_));
    EXPECT_TRUE(nodes_.empty());
  }));
}

TEST_F(CaptureNetnsTest, ArpProbeTellsATakenAddressFromAFreeOne) {
  EXPECT_TRUE(rig_->InPc([&] {
    const std::vector<AddressWithMask> taken{{kDeviceIp, kClassCMask}};
    EXPECT_TRUE(
        SnifferARP(pc0_, taken, capture::ArpSender::ProbeEachAddress, 500, Options(), nodes_));
    ASSERT_EQ(nodes_.size(), 1u);
    EXPECT_EQ(nodes_[0].ip, kDeviceIp);

    // A separate result vector keeps the first probe's node from hiding an unwanted second one.
    std::vector<capture::SniffedNode> none;
    const std::vector<AddressWithMask> free{{{192, 168, 1, 60}, kClassCMask}};
    EXPECT_TRUE(SnifferARP(pc0_, free, capture::ArpSender::ProbeEachAddress, 500, Options(), none));
    EXPECT_TRUE(none.empty());
  }));
}

// A maker network that covers the swept network stops the listen before it starts, so the call
// fails and this one line is the whole log.
TEST_F(CaptureNetnsTest, NoListenInAMakerNetwork) {
  EXPECT_TRUE(rig_->InPc([&] {
    auto options = Options();
    options.makerNetworks = {kNetwork};
    EXPECT_FALSE(SnifferARP(pc0_, std::vector{kNetwork}, capture::ArpSender::SubnetSweep, 500,
                            options, nodes_));
    EXPECT_EQ(log_, std::vector<std::string>{"SnifferARP canceled! Orvek IP present!"});
  }));
}

// The listener cannot open an interface that does not exist, so the log holds the begin line and
// no end line.
TEST_F(CaptureNetnsTest, MissingDeviceEndsTheListenQuietly) {
  EXPECT_TRUE(rig_->InPc([&] {
    const capture::CaptureInterface missing{"nosuch0", kPcMac, {kPcAddress}};
    EXPECT_FALSE(SnifferDHCPDiscover(missing, 200, Options(), nodes_));
    EXPECT_EQ(log_, std::vector<std::string>{"SnifferDHCPDiscover begin"});
  }));
}

// A tun link carries no Ethernet frames, so the refusal is the last thing logged.
TEST_F(CaptureNetnsTest, ArpListenRefusesALinkThatIsNotEthernet) {
  rig_->IpInPc({"tuntap", "add", "dev", "tun0", "mode", "tun"});
  rig_->IpInPc({"link", "set", "tun0", "up"});
  EXPECT_TRUE(rig_->InPc([&] {
    const capture::CaptureInterface tun0{"tun0", kPcMac, {kPcAddress}};
    EXPECT_FALSE(SnifferARP(tun0, std::vector{kNetwork}, capture::ArpSender::SubnetSweep, 200,
                            Options(), nodes_));
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "This program works only on Ethernet networks.");
  }));
}

// The server is given a /16 mask so the node's mask can only have come from the offer, not from
// pc0's /24.
TEST_F(CaptureNetnsTest, DhcpListenSniffsTheOfferOfUdhcpd) {
  netlab::DhcpServerOptions server;
  server.subnetMask = "255.255.0.0";
  rig_->StartDhcpServer(server);
  EXPECT_TRUE(rig_->InPc([&] {
    EXPECT_TRUE(SnifferDHCPDiscover(pc0_, 3000, Options(), nodes_));
    EXPECT_EQ(
        nodes_,
        (std::vector<capture::SniffedNode>{{kDeviceIp, kDeviceMac, {255, 255, 0, 0}, {}, "pc0"}}));
    // The offer is logged as coming from the server's port 67 and broadcast to port 68.
    EXPECT_TRUE(Contains(log_, "192.168.1.1.67 -> 255.255.255.255.68"))
        << testing::PrintToString(log_);
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "SnifferDHCPDiscover end");
  }));
}

TEST_F(CaptureNetnsTest, StorageDeviceListenReadsTheModel) {
  const std::string output = rig_->WorkDirectory() + "/responder.log";
  // The responder answers for 10 seconds and reports NAS-7 as its model.
  rig_->StartInDevice({build_paths::kStorageDeviceResponder, "dev0", "192.168.1.1", "NAS-7", "10"},
                      {}, output);
  // Waits up to 100 × 50 ms = 5 s for the responder to print "ready", so the discovery is not sent
  // before it listens; after that the test goes on regardless.
  for (int i = 0; i < 100; ++i) {
    std::ifstream file(output);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (text.find("ready") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(rig_->InPc([&] {
    EXPECT_TRUE(SnifferNASDiscover(pc0_, 1000, Options(), nodes_));
    EXPECT_EQ(nodes_,
              (std::vector<capture::SniffedNode>{{kDeviceIp, kDeviceMac, {}, "NAS-7", "pc0"}}));
  }));
}

// A listen on a shortened scale: its window shrinks, but not below what a loaded machine needs,
// and it reads on until its sweep is out, so the last address of the sweep is still heard.
// Without a scale the windows are as written.
TEST(CaptureNetnsScaled, ListenWindowsShrinkWithTheScaleAndTheSweepIsHeardToItsEnd) {
  NETLAB_REQUIRE_LAB();
  LabOptions options;
  options.pcAddress = "192.168.1.33/24";
  options.pcMac = "02:00:00:00:00:33";
  options.deviceAddress = "192.168.1.250/24";  // the sweep's requests reach it last
  options.deviceMac = "02:ab:cd:00:00:01";
  NetLab lab(options);
  const capture::CaptureInterface pc0{"pc0", kPcMac, {kPcAddress}};
  const Ipv4Address device{192, 168, 1, 250};
  // With scale 1 the 3000 ms DHCP listen lasts at least as written. With 0.01 it would be 30 ms,
  // so the shortest window bounds it from below and 3000 ms from above.
  const struct {
    double scale;
    long long quietAtLeastMs, quietBelowMs;  // a DHCP listen that hears no server
  } cases[] = {
      {1, 3000, 60000},
      {0.01, platform::win::TimeScale::kShortestWindowMs, 3000},
  };
  for (const auto& c : cases) {
    NETLAB_EXPECT_OK(lab.InPc([&] {
      capture::SnifferOptions listen;
      listen.timeScale = platform::win::TimeScale(c.scale);
      std::vector<capture::SniffedNode> nodes;
      // The device at .250 is still found at 0.01, which shows the listen ran until the sweep was
      // finished.
      EXPECT_TRUE(SnifferARP(pc0, std::vector{kNetwork}, capture::ArpSender::SubnetSweep, 1000,
                             listen, nodes));
      ASSERT_EQ(nodes.size(), 1u) << c.scale;
      EXPECT_EQ(nodes[0].ip, device) << c.scale;

      std::vector<capture::SniffedNode> servers;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(SnifferDHCPDiscover(pc0, 3000, listen, servers));
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
      // No DHCP server runs in this lab, so the listen succeeds with nothing found and only its
      // length is measured.
      EXPECT_TRUE(servers.empty());
      EXPECT_GE(ms, c.quietAtLeastMs) << c.scale;
      EXPECT_LT(ms, c.quietBelowMs) << c.scale;
    }));
  }
}

}  // namespace
}  // namespace pelix
