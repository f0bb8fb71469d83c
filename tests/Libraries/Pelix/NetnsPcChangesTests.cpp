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

// Builds a fresh interface list from the PC network as the calling namespace sees it and returns a
// copy of the first entry with that name; with no such entry, for example an adapter that is
// switched off, the result is empty.
std::optional<CNetIface> interfaceNamed(const std::string& name) {
  CNetIfaceList list;
  list.RefreshInterfaces(SystemPcNetwork());
  for (const auto& i : list.Items())
    if (i.Info().name == name) return i;
  return std::nullopt;
}

}  // namespace

// The added address is written to the rollback journal on disk, and a second CRollback over the
// same network reads that journal back to remove the address again, while the address pc0 had
// before stays.
TEST(PelixNetnsPc, AddressAddedJournalledAndRemovedByRollback) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  EXPECT_TRUE(rig.inPc([] {
    auto& net = SystemPcNetwork();
    auto pc0 = interfaceNamed("pc0");
    ASSERT_TRUE(pc0);
    EXPECT_EQ(pc0->Info().guid, "{70633000-0000-0000-0000-000000000000}");
    // The journal must exist before AddAddress, which records each address it adds into it.
    CRollback journal(net);
    // pc0 already has 192.168.1.2/24: nothing is added in that network.
    EXPECT_FALSE(pc0->AddAddress(net, journal, InAddrFromText("192.168.1.60"), InAddrFromText("255.255.255.0")));
    ASSERT_TRUE(pc0->AddAddress(net, journal, InAddrFromText("10.20.30.40"), InAddrFromText("255.255.255.0")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, InAddrFromText("10.20.30.40")));
    platform::IniFile file(CRollback::JournalPath());
    // One entry is journalled, under NTEContext1, holding the added address as a host-order
    // integer.
    EXPECT_EQ(file.ReadString("NTEContext", "COUNT", ""), "1");
    EXPECT_EQ(file.ReadString("NTEContext", "NTEContext1", ""), std::to_string(InAddrToHostOrder(InAddrFromText("10.20.30.40"))));

    // A new CRollback object is used, not the recording one, so the journal is replayed from its
    // file.
    EXPECT_TRUE(CRollback(net).Run(false));
    EXPECT_FALSE(CNetIface::IsLocalAddress(net, InAddrFromText("10.20.30.40")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, InAddrFromText("192.168.1.2")));
  }));
}

// Takes pc0 off through its adapter object, then back on through DisableEnableConnections. That
// call is given the instance identifier without its trailing "\0". It answers kStatusOk when the
// state changes, kStatusFailed when the adapter is already in that state, and kStatusNotFound for
// an identifier that matches nothing.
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
    // LinkUp asks the kernel, so this checks the link itself and not the server's view of it.
    EXPECT_FALSE(LinkUp("pc0"));
    EXPECT_FALSE(interfaceNamed("pc0"));  // a switched-off adapter is no interface
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusOk);
    EXPECT_TRUE(LinkUp("pc0"));
    // Already on: the state does not change.
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusFailed);
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_nosuch&", false), kStatusNotFound);
    // An empty identifier matches no adapter either; the checks below show pc0 and loopback are
    // left up by these failed calls.
    EXPECT_EQ(DisableEnableConnections(net, "", false), kStatusNotFound);
    EXPECT_TRUE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("lo"));
  }));
}

// pc1 is named wired in the rig's Pelix.ini, while its veth peer is named nowhere, so only pc1
// should become an adapter.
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
    // The new link starts down, so enabling has something to switch on and the rollback something
    // to undo.
    ASSERT_FALSE(LinkUp("pc1"));

    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_pc1peer&"), 0);  // virtual, not named

    // The journal records what EnableAllWired switches on, which lets the rollback take pc1 down
    // again while pc0 and loopback, already up before, stay up.
    CRollback journal(net);
    adapters.EnableAllWired(net, journal);
    EXPECT_TRUE(LinkUp("pc1"));
    EXPECT_FALSE(LinkUp("pc1peer"));
    CRollback(net).Run(true);
    EXPECT_FALSE(LinkUp("pc1"));
    EXPECT_FALSE(LinkUp("pc1peer"));
    EXPECT_TRUE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("lo"));
  }));
}

// Pelix.ini names the links that count as cards without a bus device behind them, each with its
// medium; a line with another medium names nothing and is logged.
TEST(PelixNetnsPc, LinksNamedInTheSettingsAreTheOnlyVirtualAdapters) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  rig.addLinkPair("pc1", "dev1", true);
  rig.addLinkPair("pc2", "dev2", true);
  // Replaces the rig's Pelix.ini: pc0 is marked Wireless, pc1 wired, and pc2 gets a medium that is
  // neither.
  env.host.Write("Pelix.ini", "[Links]\r\npc0=Wireless\r\npc1=wired\r\npc2=cable\r\n");
  EXPECT_TRUE(rig.inPc([] {
    auto interfaces = SystemPcNetwork().Interfaces();
    ASSERT_TRUE(interfaces);
    std::vector<std::pair<std::string, uint32_t>> listed;
    for (const auto& i : *interfaces) listed.emplace_back(i.name, i.mediaSubType);
    // pc0 is listed with subtype 2 and pc1 with subtype 1; pc2 is missing although its link
    // exists.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, uint32_t>>{{"pc0", 2}, {"pc1", 1}}));
    CEthAdapterList adapters;
    adapters.Load(SystemPcNetwork());
    EXPECT_EQ(adapters.Items().size(), 2u);
  }));
  // The log is read from the host folder after the namespace call has returned, so every line
  // written inside it is there.
  EXPECT_NE(env.host.Read("logads.txt").find("neither wired nor wireless, ignored: pc2"), std::string::npos);
}

TEST(PelixNetnsPc, DialUpStateOfThePc) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  EXPECT_TRUE(rig.inPc([] {
    // CheckPpp prints a header and returns the number of active connections; with none, the header
    // is its whole output and it returns 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The following RAS connections are currently active\n\n");
  }));
  // A VPN tunnel that is up.
  rig.ipInPc({"tuntap", "add", "dev", "vpn0", "mode", "tun"});
  // An up tun device counts as one active connection.
  rig.ipInPc({"link", "set", "vpn0", "up"});
  EXPECT_TRUE(rig.inPc([] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 1u);
    // Ends the capture started above; its text is not checked here.
    testing::internal::GetCapturedStdout();
  }));
}

// The user's own settings outlive the search's switching and a full rollback: a static address
// changed between two runs, a static route other than the default one and an IPv6 address.
TEST(PelixNetnsPc, UsersSettingsSurviveSwitchingAndFullRollbacksOfLaterRuns) {
  NETRIG_REQUIRE_RIG();
  PelixRig env;
  auto& rig = env.rig;
  const std::string guid = "{70633000-0000-0000-0000-000000000000}";
  // Each run records pc0's parameters, switches pc0 off and on through the journal, runs a full
  // rollback and deletes the journal, so the next run starts with no journal left over.
  const auto run = [&] {
    EXPECT_TRUE(rig.inPc([&] {
      auto& net = SystemPcNetwork();
      CRollback journal(net);
      ASSERT_TRUE(journal.RecordInterfaceParams(guid));
      EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", false, &journal), kStatusOk);
      EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true, &journal), kStatusOk);
      EXPECT_TRUE(CRollback(net).Run(true));
      CRollback::DeleteRollbackJournal();
    }));
  };
  run();
  // The user's changes go in between the two runs, so the second run must restore these settings
  // rather than those seen by the first run.
  rig.ipInPc({"address", "del", "192.168.1.2/24", "dev", "pc0"});
  rig.ipInPc({"address", "add", "192.168.1.20/24", "dev", "pc0"});
  rig.ipInPc({"route", "add", "10.9.0.0/16", "via", "192.168.1.1", "dev", "pc0"});
  // nodad skips duplicate address detection, so the IPv6 address is in place at once.
  rig.ipInPc({"-6", "address", "add", "2001:db8::2/64", "dev", "pc0", "nodad"});
  run();
  EXPECT_NE(rig.ipInPc({"-4", "address", "show", "dev", "pc0"}).find("192.168.1.20/24"), std::string::npos);
  EXPECT_EQ(rig.ipInPc({"-4", "address", "show", "dev", "pc0"}).find("192.168.1.2/"), std::string::npos);
  EXPECT_NE(rig.ipInPc({"route", "show", "10.9.0.0/16"}).find("via 192.168.1.1 dev pc0"), std::string::npos);
  EXPECT_NE(rig.ipInPc({"-6", "address", "show", "dev", "pc0"}).find("2001:db8::2/64"), std::string::npos);
}
