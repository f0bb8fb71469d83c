// Changes to the PC made through the platform's network layer, inside the lab's PC namespace.
#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/CheckPpp.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "tests/Libraries/Pelix/PelixLab.h"

#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/Registry.h"
#include "Platform/win/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace pelix;
using namespace pelix::core;
using pelix::test::LinkUp;
using pelix::test::PelixLab;

namespace {

// Builds a fresh list from the system layer on each call and returns a copy of the first interface
// with that name. It returns nothing when the interface is not listed, for example because it is
// switched off.
std::optional<CNetIface> InterfaceNamed(const std::string& name) {
  CNetIfaceList list;
  list.RefreshInterfaces(SystemPcNetwork());
  for (const auto& i : list.Items())
    if (i.Info().name == name) return i;
  return std::nullopt;
}

}  // namespace

TEST(PelixNetnsPc, AddressAddedJournalledAndRemovedByRollback) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  EXPECT_TRUE(lab.InPc([] {
    auto& net = SystemPcNetwork();
    auto pc0 = InterfaceNamed("pc0");
    ASSERT_TRUE(pc0);
    EXPECT_EQ(pc0->Info().guid, "{70633000-0000-0000-0000-000000000000}");
    CRollback journal(net);
    // pc0 already has 192.168.1.2/24: nothing is added in that network.
    EXPECT_FALSE(pc0->AddAddress(net, journal, Ipv4Address::ParseLenient("192.168.1.60"),
                                 Ipv4Address::ParseLenient("255.255.255.0")));
    ASSERT_TRUE(pc0->AddAddress(net, journal, Ipv4Address::ParseLenient("10.20.30.40"),
                                Ipv4Address::ParseLenient("255.255.255.0")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("10.20.30.40")));
    platform::win::IniFile file(CRollback::JournalPath());
    // The journal is an INI file. Each added address is counted under `NTEContext` and stored as
    // its address in host order.
    EXPECT_EQ(file.ReadString("NTEContext", "COUNT", ""), "1");
    EXPECT_EQ(file.ReadString("NTEContext", "NTEContext1", ""),
              std::to_string(Ipv4Address::ParseLenient("10.20.30.40").HostOrder()));

    // The rollback runs on a new `CRollback` object, not the one that recorded. It must remove
    // only the added address and keep the original 192.168.1.2.
    EXPECT_TRUE(CRollback(net).Run(false));
    EXPECT_FALSE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("10.20.30.40")));
    EXPECT_TRUE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("192.168.1.2")));
  }));
}

TEST(PelixNetnsPc, AdapterOffAndOnByPlugAndPlayId) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  EXPECT_TRUE(lab.InPc([] {
    auto& net = SystemPcNetwork();
    auto pc0 = InterfaceNamed("pc0");
    ASSERT_TRUE(pc0);
    EXPECT_EQ(pc0->Info().pnpInstanceId, "ROOT\\IF_pc0&\\0");
    EXPECT_TRUE(pc0->SetEnabled(net, false));
    EXPECT_FALSE(LinkUp("pc0"));
    EXPECT_FALSE(InterfaceNamed("pc0"));  // a switched-off adapter is no interface
    // The device id here is the PnP id without its `\0` ending. The call returns `kStatusOk` only
    // when the link really changes state.
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusOk);
    EXPECT_TRUE(LinkUp("pc0"));
    // Already on: the state does not change.
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true), kStatusFailed);
    // An unknown or empty device id gives `kStatusNotFound` rather than a failure.
    EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_nosuch&", false), kStatusNotFound);
    EXPECT_EQ(DisableEnableConnections(net, "", false), kStatusNotFound);
    // The failed calls must have left pc0 and the loopback link up.
    EXPECT_TRUE(LinkUp("pc0"));
    EXPECT_TRUE(LinkUp("lo"));
  }));
}

TEST(PelixNetnsPc, WiredAdaptersSwitchedOnAreSwitchedOffByRollbackAndLoopbackIsNeverListed) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  lab.IpInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  EXPECT_TRUE(lab.InPc([] {
    auto& net = SystemPcNetwork();
    CEthAdapterList adapters;
    adapters.Load(net);
    std::vector<std::string> ids;
    for (const auto& a : adapters.Items()) ids.push_back(a.pnpDeviceId);
    // The loopback link is never offered as an adapter, and the veth peer is not either because
    // the settings do not name it.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_lo&"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_pc1&"), 1);
    // pc1 was just created, so it is down and is the one link `EnableAllWired` has to switch on.
    ASSERT_FALSE(LinkUp("pc1"));

    EXPECT_EQ(std::count(ids.begin(), ids.end(), "ROOT\\IF_pc1peer&"), 0);  // virtual, not named

    CRollback journal(net);
    adapters.EnableAllWired(net, journal);
    EXPECT_TRUE(LinkUp("pc1"));
    EXPECT_FALSE(LinkUp("pc1peer"));
    // A full rollback switches off what the search switched on, namely pc1, and leaves links that
    // were already up alone.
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
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  lab.AddLinkPair("pc1", "dev1", true);
  lab.AddLinkPair("pc2", "dev2", true);
  // Wireless is written with a capital and still accepted, since pc0 is listed. `cable` is neither
  // medium, so pc2 is left out and logged.
  env.host.Write("Pelix.ini", "[Links]\r\npc0=Wireless\r\npc1=wired\r\npc2=cable\r\n");
  EXPECT_TRUE(lab.InPc([] {
    auto interfaces = SystemPcNetwork().Interfaces();
    ASSERT_TRUE(interfaces);
    std::vector<std::pair<std::string, uint32_t>> listed;
    for (const auto& i : *interfaces) listed.emplace_back(i.name, i.mediaSubType);
    // pc0 is listed as medium 2 and pc1 as medium 1, and pc2 is absent.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, uint32_t>>{{"pc0", 2}, {"pc1", 1}}));
    CEthAdapterList adapters;
    adapters.Load(SystemPcNetwork());
    EXPECT_EQ(adapters.Items().size(), 2u);
  }));
  EXPECT_NE(env.host.Read("logads.txt").find("neither wired nor wireless, ignored: pc2"),
            std::string::npos);
}

TEST(PelixNetnsPc, DialUpStateOfThePc) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  EXPECT_TRUE(lab.InPc([] {
    testing::internal::CaptureStdout();
    // With no dial-up or tunnel link, the count is 0 and only the header is printed.
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The following RAS connections are currently active\n\n");
  }));
  // A VPN tunnel that is up.
  lab.IpInPc({"tuntap", "add", "dev", "vpn0", "mode", "tun"});
  lab.IpInPc({"link", "set", "vpn0", "up"});
  EXPECT_TRUE(lab.InPc([] {
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(SystemPcNetwork()), 1u);
    // The captured text is read only to end the capture. Here only the count of 1 for the up
    // tunnel matters.
    testing::internal::GetCapturedStdout();
  }));
}

// The user's own settings outlive the search's switching and a full rollback: a static address
// changed between two runs, a static route other than the default one and an IPv6 address.
TEST(PelixNetnsPc, UsersSettingsSurviveSwitchingAndFullRollbacksOfLaterRuns) {
  NETLAB_REQUIRE_LAB();
  PelixLab env;
  auto& lab = env.lab;
  const std::string guid = "{70633000-0000-0000-0000-000000000000}";
  // Each run records pc0's settings, switches pc0 off and on through the journal, and undoes it
  // with a full rollback.
  const auto run = [&] {
    EXPECT_TRUE(lab.InPc([&] {
      auto& net = SystemPcNetwork();
      CRollback journal(net);
      ASSERT_TRUE(journal.RecordInterfaceParams(guid));
      EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", false, &journal), kStatusOk);
      EXPECT_EQ(DisableEnableConnections(net, "ROOT\\IF_pc0&", true, &journal), kStatusOk);
      EXPECT_TRUE(CRollback(net).Run(true));
      // Deleting the journal makes the second run record the settings the user has at that moment,
      // not those of the first run.
      CRollback::DeleteRollbackJournal();
    }));
  };
  run();
  lab.IpInPc({"address", "del", "192.168.1.2/24", "dev", "pc0"});
  lab.IpInPc({"address", "add", "192.168.1.20/24", "dev", "pc0"});
  lab.IpInPc({"route", "add", "10.9.0.0/16", "via", "192.168.1.1", "dev", "pc0"});
  lab.IpInPc({"-6", "address", "add", "2001:db8::2/64", "dev", "pc0", "nodad"});
  run();
  EXPECT_NE(lab.IpInPc({"-4", "address", "show", "dev", "pc0"}).find("192.168.1.20/24"),
            std::string::npos);
  EXPECT_EQ(lab.IpInPc({"-4", "address", "show", "dev", "pc0"}).find("192.168.1.2/"),
            std::string::npos);
  EXPECT_NE(lab.IpInPc({"route", "show", "10.9.0.0/16"}).find("via 192.168.1.1 dev pc0"),
            std::string::npos);
  EXPECT_NE(lab.IpInPc({"-6", "address", "show", "dev", "pc0"}).find("2001:db8::2/64"),
            std::string::npos);
}

namespace {

// An address equal to one the journal names, set up by `ip` before the rollback; addedOn names
// the link the search itself adds the journalled address to ("": a journal left by a process
// killed before its addition).
struct EqualAddressCase {
  const char* name;
  std::vector<std::vector<std::string>> setup;
  std::string addedOn;
  std::string addedMask;
  std::vector<std::string> left;  // "link address/prefix" of 10.20.30.40 after the rollback
};

class PelixNetnsEqualAddress : public ::testing::TestWithParam<EqualAddressCase> {};

std::vector<std::string> CopiesOfJournalledAddress(const netlab::NetLab& lab) {
  std::vector<std::string> out;
  std::istringstream in(lab.IpInPc({"-4", "-o", "address", "show"}));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string number, link, family, address;
    words >> number >> link >> family >> address;
    if (address.rfind("10.20.30.40/", 0) == 0) out.push_back(link + " " + address);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The rollback removes only the address the search added, never the user's own equal one.
TEST_P(PelixNetnsEqualAddress, RollbackLeavesTheUsersEqualAddress) {
  NETLAB_REQUIRE_LAB();
  const EqualAddressCase c = GetParam();
  PelixLab env;
  auto& lab = env.lab;
  // A veth counts as a card only when Pelix.ini names it.
  env.host.Write("Pelix.ini", std::string(PelixLab::kLabLinks) + "enx0011223344ab=wired\r\n");
  for (const auto& args : c.setup) lab.IpInPc(args);
  NETLAB_EXPECT_OK(lab.InPc([&] {
    auto& net = SystemPcNetwork();
    CRollback journal(net);
    const Ipv4Address address = Ipv4Address::ParseLenient("10.20.30.40");
    // The journal entry is made before any address exists. When `addedOn` is empty, the rollback
    // therefore meets a journalled address that the search never added.
    ASSERT_NE(journal.RecordNteContext(net.ContextOfAddress(address)), 0u);
    if (!c.addedOn.empty()) {
      auto link = InterfaceNamed(c.addedOn);
      ASSERT_TRUE(link);
      ASSERT_TRUE(net.AddAddress(link->Info().index, address,
                                 Ipv4Address::ParseLenient(c.addedMask.c_str())));
    }
    // A partial rollback, run from a fresh object that reads the journal.
    CRollback(net).Run(false);
  }));
  EXPECT_EQ(CopiesOfJournalledAddress(lab), c.left);
}

// The cases are: the same address on another link, a leased copy on pc0 itself, a /16 copy beside
// the added /24 where only the /24 must go, and an added address on a long-named link that must
// leave no copy.
INSTANTIATE_TEST_SUITE_P(EqualAddresses, PelixNetnsEqualAddress,
                         ::testing::Values(
                             EqualAddressCase{
                                 "OnAnotherLinkWithNothingAdded",
                                 {{"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"},
                                  {"link", "set", "pc1", "up"},
                                  {"address", "add", "10.20.30.40/24", "dev", "pc1"}},
                                 "",
                                 "",
                                 {"pc1 10.20.30.40/24"}},
                             EqualAddressCase{"LeasedOnTheSameLink",
                                              {{"address", "add", "10.20.30.40/24", "dev", "pc0",
                                                "valid_lft", "600", "preferred_lft", "600"}},
                                              "",
                                              "",
                                              {"pc0 10.20.30.40/24"}},
                             EqualAddressCase{"BesideTheAddedOneWithAnotherPrefix",
                                              {{"address", "add", "10.20.30.40/16", "dev", "pc0"}},
                                              "pc0",
                                              "255.255.255.0",
                                              {"pc0 10.20.30.40/16"}},
                             EqualAddressCase{"NoneOnALinkWithALongName",
                                              {{"link", "add", "enx0011223344ab", "type", "veth",
                                                "peer", "name", "longpeer"},
                                               {"link", "set", "enx0011223344ab", "up"}},
                                              "enx0011223344ab",
                                              "255.255.255.0",
                                              {}}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The parameter says whether the resolver file existed before the search.
class PelixNetnsDnsToDhcp : public ::testing::TestWithParam<bool> {};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// DNS static, then to DHCP as the search does it: the resolver file holds the lease's server; the
// rollback puts back the file the PC had (or its absence).
TEST_P(PelixNetnsDnsToDhcp, ResolverFollowsTheLeaseAndTheRollbackRestoresIt) {
  NETLAB_REQUIRE_LAB();
  const bool hadFile = GetParam();
  PelixLab env;
  auto& lab = env.lab;
  netlab::DhcpServerOptions server;
  server.dnsServers = {"192.168.1.99"};
  lab.StartDhcpServer(server);
  const std::string file = env.ResolverFile();
  const std::string guid = "{70633000-0000-0000-0000-000000000000}";
  const std::string previous = "# the user's own\nnameserver 192.168.1.53\nsearch home.example\n";
  if (hadFile) std::ofstream(file) << previous;
  const std::string machineResolver = ReadFile("/etc/resolv.conf");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    auto& net = SystemPcNetwork();
    const uint32_t index = InterfaceNamed("pc0")->Info().index;
    {
      // The user's static DNS server, kept in the interface's settings.
      platform::netcfg::PcNetworkSettings settings;
      settings.registry = &platform::win::DefaultRegistry();
      platform::netcfg::NetworkControl layer(settings);
      ASSERT_TRUE(
          layer.SetDnsServers("pc0", {*platform::netcfg::Ipv4Address::Parse("192.168.1.53")})
              .IsOk());
    }
    CRollback journal(net);
    // The settings must be recorded before the DHCP switch, since the rollback restores what was
    // recorded.
    ASSERT_TRUE(journal.RecordInterfaceParams(guid));
    EXPECT_TRUE(CNetsh::SetAddressDhcp(net, "pc0"));
    EXPECT_TRUE(CNetsh::SetDnsDhcp(net, "pc0"));
    EXPECT_EQ(ReadFile(file), "# Written by Routelynx\nnameserver 192.168.1.99\n");
    EXPECT_EQ(net.DnsServers(index),
              std::vector<Ipv4Address>{Ipv4Address::ParseLenient("192.168.1.99")});

    // The journal's text is printed if the rollback fails.
    EXPECT_TRUE(CRollback(net).Run(false)) << ReadFile(CRollback::JournalPath());
    // With no earlier file, the rollback must delete the file, not leave an empty one.
    EXPECT_EQ(access(file.c_str(), F_OK) == 0, hadFile);
    // Reading a missing file yields an empty string, which matches the expected value in the
    // absent case.
    EXPECT_EQ(ReadFile(file), hadFile ? previous : "");
    EXPECT_EQ(net.DnsServers(index),
              std::vector<Ipv4Address>{Ipv4Address::ParseLenient("192.168.1.53")});
  }));
  EXPECT_EQ(ReadFile("/etc/resolv.conf"), machineResolver);
  // Stops the DHCP client that the switch to DHCP started on pc0, whatever the checks found.
  lab.InPc([] {
    platform::netcfg::DhcpClientSettings dhcp;
    dhcp.stateDirectory = std::getenv("ROUTELYNX_NETCFG_STATE");
    platform::netcfg::DhcpClient(dhcp).Stop("pc0");
  });
}

// The parameter names the test instances Present and Absent.
INSTANTIATE_TEST_SUITE_P(PreviousResolverFile, PelixNetnsDnsToDhcp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Present" : "Absent"; });
