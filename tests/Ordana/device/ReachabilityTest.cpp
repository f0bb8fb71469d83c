// The reachability checks: their rhythm of pings and waits with scripted answers (the real waits
// add up to 70 s), and the real resolution and ping on loopback.
#include "Ordana/device/report/Reachability.h"

#include "tests/Ordana/device/DeviceTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace {

// One scripted run of CheckInternetByName: which of the two names resolve, the 1-based ping that
// first answers, and the exact pings, waits and result expected.
struct RhythmCase {
  bool homeResolves, queryResolves;
  int answeringPing;  // 1-based index of the first ping that answers, 0 for none
  std::vector<std::string> pings;
  std::vector<int> waits;
  bool result;
};

// gtest prints a case with this, e.g. "nohome_query_answer3", so a failing instance shows its
// scripted resolution and answer.
void PrintTo(const RhythmCase& c, std::ostream* out) {
  *out << (c.homeResolves ? "home" : "nohome") << "_" << (c.queryResolves ? "query" : "noquery")
       << "_answer" << c.answeringPing;
}

class CheckInternetByName : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(CheckInternetByName, PingsInTheFixedRhythmUntilOneAnswers) {
  const RhythmCase& c = GetParam();
  std::vector<std::string> pings;
  std::vector<int> waits;
  // The lambdas replace waiting, resolution and ping: each wait is recorded instead of slept, a
  // name resolves only when the case allows it, and a ping answers only when its running count
  // equals answeringPing.
  Reachability reach(
      ReachabilityTargets{"home.test", "query.test", "", ""}, [&](int ms) { waits.push_back(ms); },
      [&](const std::string& name, std::string& address) {
        // The comma operator assigns the address and then returns true.
        if (name == "home.test" && c.homeResolves) return address = "10.0.0.1", true;
        if (name == "query.test" && c.queryResolves) return address = "10.0.0.2", true;
        return false;
      },
      [&](const std::string& address) {
        pings.push_back(address);
        // The count is taken after the push, so it is at least 1 and an answeringPing of 0 never
        // answers.
        return static_cast<int>(pings.size()) == c.answeringPing;
      });
  EXPECT_EQ(reach.CheckInternetByName(), c.result);
  EXPECT_EQ(pings, c.pings);
  EXPECT_EQ(waits, c.waits);
}

const std::string A = "10.0.0.1", B = "10.0.0.2";
// With both names the pings alternate home then query, waiting 10 s after a home ping and 20 s
// after a query ping, up to six pings with no wait after the last (10+20+10+20+10 = 70 s). An
// answer on ping 4 stops after A,B,A,B with waits 10000,20000,10000. With one name that name is
// pinged three times, 20 s apart. With neither name nothing is pinged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInternetByName,
    ::testing::Values(
        RhythmCase{true, true, 0, {A, B, A, B, A, B}, {10000, 20000, 10000, 20000, 10000}, false},
        RhythmCase{true, true, 4, {A, B, A, B}, {10000, 20000, 10000}, true},
        RhythmCase{true, true, 1, {A}, {}, true},
        RhythmCase{false, true, 3, {B, B, B}, {20000, 20000}, true},
        RhythmCase{true, false, 0, {A, A, A}, {20000, 20000}, false},
        RhythmCase{false, false, 0, {}, {}, false}));

// The addresses are used as given, so the resolver is never asked, and they follow the same
// alternating rhythm as the two names.
TEST(CheckInternetByAddress, AlternatesTheTwoPublicAddressesSixTimes) {
  std::vector<std::string> pings;
  std::vector<int> waits;
  Reachability reach(
      ReachabilityTargets{"", "", "10.9.9.1", "10.9.9.2"}, [&](int ms) { waits.push_back(ms); },
      [](const std::string&, std::string&) { return false; },
      [&](const std::string& address) {
        pings.push_back(address);
        return false;
      });
  EXPECT_FALSE(reach.CheckInternetByAddress());
  EXPECT_EQ(pings, (std::vector<std::string>{"10.9.9.1", "10.9.9.2", "10.9.9.1", "10.9.9.2",
                                             "10.9.9.1", "10.9.9.2"}));
  EXPECT_EQ(waits, (std::vector<int>{10000, 20000, 10000, 20000, 10000}));
}

TEST(ResolveHost, ADottedAddressResolvesToItself) {
  std::string address;
  ASSERT_TRUE(ResolveHost("10.1.2.3", address));
  EXPECT_EQ(address, "10.1.2.3");
}

class ReachabilityOnLoopback : public ::testing::Test, public DeviceFixture {};

TEST_F(ReachabilityOnLoopback, TargetsFromSetupIniAreResolvedAndPingedForReal) {
  // Only root can open the raw socket, so other users skip rather than fail.
  if (geteuid() != 0) GTEST_SKIP() << "the echo needs a raw socket (root)";
  WritePlain("SETUP.INI",
             "[REACH]\nHOME_SITE=127.0.0.1\nQUERY_HOST=127.0.0.2\n"
             "PUBLIC_ADDRESS1=127.0.0.3\nPUBLIC_ADDRESS2=127.0.0.4\n");
  // The four targets come from the [REACH] keys of SETUP.INI.
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(*state);
  EXPECT_EQ(targets.QueryHost, "127.0.0.2");
  EXPECT_EQ(targets.PublicAddressB, "127.0.0.4");
  std::vector<int> waits;
  // Built without resolver or pinger, so the real resolution and ping are used.
  Reachability reach(targets, [&](int ms) { waits.push_back(ms); });
  EXPECT_TRUE(reach.PingHomeSite());
  EXPECT_TRUE(reach.CheckInternetByName());
  EXPECT_TRUE(reach.CheckInternetByAddress());
  EXPECT_TRUE(PingHostName("127.0.0.1"));
  EXPECT_TRUE(waits.empty());  // the first ping answers each time
}

}  // namespace
