// Ping and port checks on a real wire: the PC and device namespaces of the network test lab.
#include "Libraries/Pelix/core/CPortCheck.h"
#include "Libraries/Pelix/core/PingHost.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace pelix;
using namespace pelix::core;
using netlab::IcmpResponderOptions;
using netlab::NetLab;

namespace {

// Only PingHost's success counts here; the sender, round-trip time and error are dropped, and 32
// is the data length.
bool Ping(const std::string& host, uint32_t timeoutMs) {
  Ipv4Address from;
  uint32_t rtt = 0;
  int error = 0;
  return PingHost(host, from, rtt, timeoutMs, 32, error);
}

// A neighbour that never answers: frames to it go nowhere.
void AddGhost(NetLab& lab, const std::string& address) {
  // A permanent entry with an unused MAC stops the kernel from resolving the neighbour, so pings
  // and TCP connects to it get no reply and can only time out.
  lab.IpInPc({"neigh", "replace", address, "lladdr", "02:00:00:00:00:77", "dev", "pc0", "nud",
              "permanent"});
}

}  // namespace

TEST(PelixNetns, PingAnswersSilenceLocalAddressesAndNames) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  AddGhost(lab, "192.168.1.77");
  EXPECT_TRUE(lab.InPc([] {
    EXPECT_TRUE(Ping("192.168.1.1", 1500));
    EXPECT_FALSE(Ping("192.168.1.77", 500));
    // Our own echo request comes back to a raw socket first when the target is local.
    EXPECT_TRUE(Ping("192.168.1.2", 1500));
    EXPECT_TRUE(Ping("127.0.0.1", 1500));
    // The .invalid name never resolves, so this fails at name lookup rather than on the wire.
    EXPECT_FALSE(Ping("no-such-host.invalid", 500));
  }));
}

TEST(PelixNetns, PingWithoutRawSocketRightsFails) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  EXPECT_TRUE(lab.InPc([] {
    // With the real, effective and saved uid all set to 65534, PingHost can no longer open a raw
    // socket and must report EPERM.
    ASSERT_EQ(setresuid(65534, 65534, 65534), 0);
    Ipv4Address from;
    uint32_t rtt = 0;
    int error = 0;
    EXPECT_FALSE(PingHost("192.168.1.1", from, rtt, 1000, 32, error));
    EXPECT_EQ(error, EPERM);
  }));
}

// Holds the responder's reply delay, whether it sends another ICMP message before the reply, the
// ping timeout and the expected outcome.
struct DelayCase {
  int delayMs;
  bool foreignFirst;
  uint32_t timeoutMs;
  bool answered;
};

class PelixNetnsPingDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(PelixNetnsPingDelay, OnlyTheFirstDatagramCounts) {
  NETLAB_REQUIRE_LAB();
  const auto c = GetParam();
  NetLab lab;
  IcmpResponderOptions options;
  options.delayMs = c.delayMs;
  options.foreignMessageFirst = c.foreignFirst;
  lab.StartIcmpResponder(options);
  EXPECT_TRUE(lab.InPc([c] { EXPECT_EQ(Ping("192.168.1.1", c.timeoutMs), c.answered); }));
}

// A reply after 1200 ms fits in 1500 ms; one after 2000 ms does not; a foreign message first makes
// the ping fail although the reply follows at once.
INSTANTIATE_TEST_SUITE_P(Replies, PelixNetnsPingDelay,
                         ::testing::Values(DelayCase{1200, false, 1500, true},
                                           DelayCase{2000, false, 1500, false},
                                           DelayCase{0, true, 1500, false}));

TEST(PelixNetns, PortChecksOfOpenRefusingAndSilentNodes) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  // Each accepted connection runs /bin/true, so the device accepts and then closes it.
  lab.StartInDevice({"busybox", "nc", "-ll", "-p", "23", "-e", "/bin/true"});
  AddGhost(lab, "192.168.1.77");
  AddGhost(lab, "192.168.1.78");
  EXPECT_TRUE(lab.InPc([] {
    // Wait until the device's listener is up.
    for (int i = 0; i < 50 && !CheckTcpPort("192.168.1.1", 23, 200); ++i) usleep(100000);
    EXPECT_TRUE(CheckPortWithWorker("192.168.1.1", 23, 4000));
    EXPECT_FALSE(CheckPortWithWorker("192.168.1.1", 24, 4000));
    EXPECT_FALSE(CheckPortWithWorker("192.168.1.77", 23, 500));
    EXPECT_FALSE(CheckPortWithWorker("192.168.1.77", 23, 0));

    std::vector<std::string> removed;
    // The callback gets each address whose port check fails, in list order and once per
    // occurrence, so the duplicate ghost is reported twice.
    FilterByOpenPort({"192.168.1.77", "192.168.1.1", "192.168.1.78", "192.168.1.77"}, 23, 1000,
                     [&](const std::string& a) { removed.push_back(a); });
    EXPECT_EQ(removed, (std::vector<std::string>{"192.168.1.77", "192.168.1.78", "192.168.1.77"}));
  }));
}
