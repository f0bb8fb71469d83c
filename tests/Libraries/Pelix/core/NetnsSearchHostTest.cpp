// The search's view of the PC (SystemSearchHost) on the lab's wire.
#include "tests/Libraries/Pelix/PelixLab.h"
#include "Libraries/Pelix/search/SystemSearchHost.h"

#include "Platform/netcfg/NetlinkRoute.h"

#include <algorithm>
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
