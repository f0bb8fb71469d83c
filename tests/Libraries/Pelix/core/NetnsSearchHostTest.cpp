// The search's view of the PC (SystemSearchHost) on the lab's wire.
#include "tests/Libraries/Pelix/PelixLab.h"
#include "Libraries/Pelix/search/SystemSearchHost.h"

#include "Platform/netcfg/NetlinkRoute.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

using namespace pelix::search;
using pelix::test::PelixLab;

// The free-address probe asks from the address pc0 has now, not from the one an earlier listing
// of the interfaces saw: the device learns the sender of each request it is asked.
TEST(PelixNetnsSearchHost, FreeAddressProbeAsksFromTheLiveAddress) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  lab.IpInPc({"addr", "flush", "dev", "pc0"});
  lab.IpInPc({"addr", "add", "192.168.1.9/24", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([] {
    IfaceRecord snapshot;  // pc0 as listed before the change of its address
    auto links = platform::netcfg::NetlinkRoute().Links();
    ASSERT_TRUE(links.IsOk());
    for (const auto& link : links.value())
      if (link.name == "pc0") {
        snapshot.name = link.name;
        snapshot.index = static_cast<std::uint32_t>(link.index);
        std::copy(link.mac.begin(), link.mac.end(), snapshot.mac.begin());
      }
    ASSERT_NE(snapshot.index, 0u);
    snapshot.addresses = {{ParseIpv4("192.168.1.2"), kClassCMask}};
    SystemSearchHost host;
    CScanSettings timings;
    timings.timeOutSnifferArp = 300;
    std::vector<CNetNode> answers;
    host.SnifferARP(snapshot, {{ParseIpv4("192.168.1.1"), kClassCMask}},
                    ArpSender::ProbeEachAddress, false, timings, answers);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().ip.ToString(), "192.168.1.1");
  }));
  const std::string learnt = lab.IpInDevice({"neigh", "show", "dev", "dev0"});
  EXPECT_NE(learnt.find("192.168.1.9 "), std::string::npos) << learnt;
  EXPECT_EQ(learnt.find("192.168.1.2 "), std::string::npos) << learnt;
}

// The search host takes its time scale from Pelix.ini when it is made: its pauses and its listens
// shrink with it; without it they are as written.
TEST(PelixNetnsSearchHost, PelixIniTimeScaleShortensThePausesAndTheListens) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  const struct {
    const char* timing;  // appended to the lab's Pelix.ini
    double factor;
  } cases[] = {{"", 1}, {"[Timing]\r\nTimeScale=0.01\r\n", 0.01}};
  for (const auto& c : cases) {
    env.host.Write("Pelix.ini", std::string(PelixLab::kLabLinks) + c.timing);
    NETLAB_EXPECT_OK(env.lab.InPc([&] {
      using Clock = std::chrono::steady_clock;
      const auto since = [](Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      };
      SystemSearchHost host;
      EXPECT_DOUBLE_EQ(host.WaitScale().Factor(), c.factor);
      const bool shortened = c.factor < 1;

      auto start = Clock::now();
      host.Sleep(600);
      const auto pauseMs = since(start);

      auto interfaces = host.ReadInterfaces();
      ASSERT_TRUE(interfaces);
      const auto pc0 = std::find_if(interfaces->begin(), interfaces->end(),
                                    [](const IfaceRecord& i) { return i.name == "pc0"; });
      ASSERT_NE(pc0, interfaces->end());
      CScanSettings timings;
      timings.timeOutSnifferDhcpDiscover = 3000;
      std::vector<CNetNode> servers;
      start = Clock::now();
      host.SnifferDHCPDiscover(*pc0, false, timings, servers);
      const auto listenMs = since(start);
      EXPECT_TRUE(servers.empty());

      if (shortened) {
        EXPECT_LT(pauseMs, 300);
        EXPECT_LT(listenMs, 3000);
      } else {
        EXPECT_GE(pauseMs, 600);
        EXPECT_GE(listenMs, 3000);
      }
    }));
  }
}
