// Which PC adapter a found device answers on, from the real interface listing in the lab's PC
// namespace with two adapters: pc0 at 192.168.1.2/24 (listed first) and pc1 at 192.168.0.2/24.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netlab/NetLab.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Ordana/device/search/TADS4.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(FindAdapterInRig, TheAdapterWhoseNetworkHoldsTheAddressWinsOverTheFirstNumber) {
  NETLAB_REQUIRE_LAB();
  pelix::search::testing::RegisteredServers servers;
  ASSERT_TRUE(servers.Registered());
  std::ofstream(servers.HostFile("Pelix.ini"), std::ios::app) << "pc1=wired\n";
  netlab::NetLab lab;
  lab.IpInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  lab.IpInPc({"addr", "add", "192.168.0.2/24", "dev", "pc1"});
  lab.IpInPc({"link", "set", "pc1peer", "up"});
  lab.IpInPc({"link", "set", "pc1", "up"});
  const std::string pc0 = platform::netcfg::InterfaceGuid("pc0");
  const std::string pc1 = platform::netcfg::InterfaceGuid("pc1");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    struct Case {
      const char* address;
      const std::string& adapter;
      const char* mask;
    };
    // 192.168.0.1 shares its first number with both; only pc1's network holds it. An address in
    // no adapter's network falls back to the first adapter with the same first number.
    for (const Case c :
         {Case{"192.168.0.1", pc1, "255.255.255.0"}, Case{"192.168.1.1", pc0, "255.255.255.0"},
          Case{"192.168.7.1", pc0, "255.255.255.0"}}) {
      const PcAdapterData found = TADS4::FindAdapterForAddress(c.address);
      EXPECT_EQ(found.InterfaceId, c.adapter) << c.address;
      EXPECT_EQ(found.Mask, c.mask) << c.address;
    }
    EXPECT_EQ(TADS4::FindAdapterForAddress("10.0.0.1").InterfaceId, "") << "no adapter at all";
  }));
}

}  // namespace
