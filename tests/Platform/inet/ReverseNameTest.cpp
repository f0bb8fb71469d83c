// Reverse name look-ups inside the network lab's PC namespace, whose own hosts and resolver files
// the lab binds there: names from the hosts file, none for an address without one, and a
// resolver that never answers bounded by the limits and by a stop.

#include "Platform/inet/ReverseName.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::inet::ReverseLookupLimits;
using platform::inet::ReverseName;
using platform::inet::ReverseNames;

constexpr const char* kHosts =
    "127.0.0.1 localhost\n192.168.1.20 desktop.home desktop\n192.168.1.30 nas.home\n";

// A resolver on the device that takes every question and answers none, with a resolver time-out
// far beyond any limit the tests give.
netlab::LabOptions SilentResolverLab() {
  netlab::LabOptions options;
  options.pcHosts = kHosts;
  options.pcResolvConf = "nameserver 192.168.1.1\noptions timeout:30 attempts:1\n";
  return options;
}
TEST(ReverseNames, NamesComeFromThePcsOwnHostsFile) {
  NETLAB_REQUIRE_LAB();
  const std::string machineHosts = netlab::ReadWholeFile("/etc/hosts");
  netlab::LabOptions options;
  options.pcHosts = kHosts;
  // No resolver: an address without a name fails at once, nothing leaves the lab.
  options.pcResolvConf = "# none\n";
  netlab::NetLab lab(options);
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_EQ(ReverseNames({"192.168.1.20", "192.168.1.21", "192.168.1.30", "not an address",
                            "192.168.1.300"}),
              (std::vector<std::string>{"desktop.home", "", "nas.home", "", ""}));
    EXPECT_EQ(ReverseName("192.168.1.20"), "desktop.home");
    EXPECT_TRUE(ReverseNames({}).empty());
  }));
  EXPECT_EQ(netlab::ReadWholeFile("/etc/hosts"), machineHosts);
}

TEST(ReverseNames, ALookUpThatNeverAnswersEndsAtItsLimitWithTheOtherNamesKept) {
  NETLAB_REQUIRE_LAB();
  netlab::NetLab lab(SilentResolverLab());
  lab.StartSilentResolver("192.168.1.1");
  NETLAB_EXPECT_OK(lab.InPc([] {
    const auto start = std::chrono::steady_clock::now();
    const auto names = ReverseNames({"192.168.1.21", "192.168.1.20", "192.168.1.22"},
                                    {.each = 500ms, .all = 2000ms, .parallel = 1});
    const auto took = std::chrono::steady_clock::now() - start;
    // One at a time: each silent look-up ends at its own limit and the hosts file answers the
    // one between them; all far below the resolver's 30 s.
    EXPECT_EQ(names, (std::vector<std::string>{"", "desktop.home", ""}));
    EXPECT_LT(took, 10s);
  }));
}

TEST(ReverseNames, AStopEndsTheWait) {
  NETLAB_REQUIRE_LAB();
  netlab::NetLab lab(SilentResolverLab());
  lab.StartSilentResolver("192.168.1.1");
  NETLAB_EXPECT_OK(lab.InPc([] {
    const auto start = std::chrono::steady_clock::now();
    const auto stopAt = start + 300ms;
    const auto names =
        ReverseNames({"192.168.1.21", "192.168.1.22"}, {.each = 60s, .all = 60s},
                     [stopAt] { return std::chrono::steady_clock::now() >= stopAt; });
    EXPECT_EQ(names, (std::vector<std::string>{"", ""}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  }));
}

}  // namespace
