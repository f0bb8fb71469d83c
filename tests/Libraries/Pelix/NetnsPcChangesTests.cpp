// Changes to the PC made through the platform's network layer, inside the rig's PC namespace.
#include "CEthAdapterList.h"
#include "CNetIface.h"
#include "CNetIfaceList.h"
#include "CRollback.h"
#include "CheckPpp.h"
#include "DisableEnableConnections.h"
#include "PcNetwork.h"
#include "PelixRig.h"

#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/win/IniFile.h"

#include <gtest/gtest.h>

using namespace pelix;
using pelix::test::LinkUp;
using pelix::test::PelixRig;

namespace {

std::optional<CNetIface> interfaceNamed(const std::string& name) {
  CNetIfaceList list;
  list.RefreshInterfaces(SystemPcNetwork());
  for (const auto& i : list.Items())
    if (i.Info().name == name) return i;
  return std::nullopt;
}

}  // namespace

TEST(PelixNetnsPc, AddressAddedJournalledAndRemovedByRollback) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  EXPECT_TRUE(rig.inPc([] {
    auto& net = SystemPcNetwork();
    auto pc0 = interfaceNamed("pc0");
    ASSERT_TRUE(pc0);
    EXPECT_EQ(pc0->Info().guid, "{70633000-0000-0000-0000-000000000000}");
    CRollback journal(net);
    // pc0 already has 192.168.1.2/24: nothing is added in that network.
    EXPECT_FALSE(pc0->AddAddress(net, journal, InAddrFromText("192.168.1.60"), InAddrFromText("255.255.255.0")));
    ASSERT_TRUE(pc0->AddAddress(net, journal, InAddrFromText("10.20.30.40"), InAddrFromText("255.255.255.0")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, InAddrFromText("10.20.30.40")));
    platform::IniFile file(CRollback::JournalPath());
    EXPECT_EQ(file.ReadString("NTEContext", "COUNT", ""), "1");
    EXPECT_EQ(file.ReadString("NTEContext", "NTEContext1", ""), std::to_string(InAddrToHostOrder(InAddrFromText("10.20.30.40"))));

    EXPECT_TRUE(CRollback(net).Run(false));
    EXPECT_FALSE(CNetIface::IsLocalAddress(net, InAddrFromText("10.20.30.40")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, InAddrFromText("192.168.1.2")));
  }));
}

TEST(PelixNetnsPc, AdapterOffAndOnByPlugAndPlayId) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  EXPECT_TRUE(rig.inPc([] {
    auto& net = SystemPcNetwork();
    auto pc0 = interfaceNamed("pc0");
    ASSERT_TRUE(pc0);
    EXPECT_EQ(pc0->Info().pnpInstanceId, "ROOT\\IF_pc0&\\0");
    EXPECT_TRUE(pc0->SetEnabled(net, false));
    EXPECT_FALSE(LinkUp("pc0"));
    EXPECT_FALSE(interfaceNamed("pc0"));  // a switched-off adapter is no interface
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusOk);
    EXPECT_TRUE(LinkUp("pc0"));
    // Already on: the state does not change.
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusFailed);
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_nosuch&", false), kStatusNotFound);
    EXPECT_EQ(DisableEnableConnections(net, "", false), kStatusNotFound);
    EXPECT_TRUE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("lo"));
  }));
}

TEST(PelixNetnsPc, WiredAdaptersSwitchedOnAreSwitchedOffByRollbackAndLoopbackIsNeverListed) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  rig.ipInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  EXPECT_TRUE(rig.inPc([] {
    auto& net = SystemPcNetwork();
    CEthAdapterList adapters;
    adapters.Load(net);
    std::vector<std::string> ids;
    for (const auto& a : adapters.Items()) ids.push_back(a.pnpDeviceId);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_lo&"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_pc1&"), 1);
    ASSERT_FALSE(LinkUp("pc1"));

    CRollback journal(net);
    adapters.EnableAllWired(net, journal);
    EXPECT_TRUE(LinkUp("pc1"));
    EXPECT_TRUE(LinkUp("pc1peer"));
    CRollback(net).Run(true);
    EXPECT_FALSE(LinkUp("pc1"));
    EXPECT_FALSE(LinkUp("pc1peer"));
    EXPECT_TRUE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("lo"));
  }));
}

TEST(PelixNetnsPc, DialUpStateOfThePc) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  EXPECT_TRUE(rig.inPc([] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The following RAS connections are currently active\n\n");
  }));
  // A VPN tunnel that is up.
  rig.ipInPc({"tuntap", "add", "dev", "vpn0", "mode", "tun"});
  rig.ipInPc({"link", "set", "vpn0", "up"});
  EXPECT_TRUE(rig.inPc([] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 1u);
    testing::internal::GetCapturedStdout();
  }));
}
