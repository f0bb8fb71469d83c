#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/Registry.h"
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <net/if.h>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::netcfg;
using netlab::DhcpServerOptions;
using netlab::LabOptions;
using netlab::NetLab;

namespace {

// A NetworkControl whose store, DHCP state and resolver file all live in the lab's work folder
// (the DHCP state in another folder when given). The lab's veth links stand in for the PC's
// cards. What the DHCP client logs is kept in `logged`.
struct Layer {
  explicit Layer(const NetLab& lab, bool withResolver = false,
                 std::map<std::string, unsigned> physicalLinks = {{"pc0", MediaWired},
                                                                  {"pc1", MediaWired}},
                 const std::string& stateDirectory = {})
      : registry(lab.WorkDirectory() + "/registry"), network([&] {
          PcNetworkSettings s;
          s.registry = &registry;
          s.physicalLinks = physicalLinks;
          s.dhcp.stateDirectory =
              stateDirectory.empty() ? lab.WorkDirectory() + "/netcfg" : stateDirectory;
          s.dhcp.eventProgram = std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event";
          s.dhcp.log = [this](const std::string& line) { logged.push_back(line); };
          if (withResolver) s.resolverFile = lab.WorkDirectory() + "/resolv.conf";
          return s;
        }()) {}
  platform::win::Registry registry;
  std::vector<std::string> logged;
  NetworkControl network;
};

Ipv4Address Ip(const char* text) { return *Ipv4Address::Parse(text); }

std::optional<NetworkInterface> InterfaceNamed(NetworkControl& network, const std::string& name) {
  auto list = network.Interfaces();
  EXPECT_TRUE(list.IsOk()) << list.Status().Message();
  if (list) {
    for (const auto& i : list.value()) {
      if (i.name == name) return i;
    }
  }
  return std::nullopt;
}

std::vector<platform::net::AddressWithMask> AddressesOf(NetworkControl& network,
                                                        const std::string& name) {
  const auto entry = InterfaceNamed(network, name);
  return entry ? entry->addresses : std::vector<platform::net::AddressWithMask>{};
}

// Imports the settings exported to `file` for pc0 and switches pc0 off and on, as the rollback
// does; the outcome of switching it on.
SwitchOutcome ImportAndSwitchOffAndOn(NetworkControl& network, const std::string& file) {
  const Status imported = network.ImportSettings(InterfaceGuid("pc0"), file);
  EXPECT_TRUE(imported.IsOk()) << imported.Message();
  EXPECT_EQ(network.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
  return network.SetConnectionEnabled("ROOT\\IF_pc0&", true);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(NetworkControl, AdapterAndInterfaceListsLeaveOutLoopbackAndSwitchedOffLinks) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddLinkPair("pc1", "dev1");
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  lab.IpInPc({"address", "add", "10.0.0.2/8", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    auto adapters = layer.network.Adapters();
    ASSERT_TRUE(adapters.IsOk());
    std::vector<std::string> names;
    for (const auto& a : adapters.value()) names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"pc0", "pc1"}));
    EXPECT_EQ(adapters.value()[0].hardwareId, "ROOT\\IF_pc0&");
    EXPECT_EQ(adapters.value()[0].instanceId, "ROOT\\IF_pc0&\\0");
    EXPECT_EQ(adapters.value()[0].mediaSubType, unsigned{MediaWired});

    auto interfaces = layer.network.Interfaces();
    ASSERT_TRUE(interfaces.IsOk());
    ASSERT_EQ(interfaces.value().size(), 1u);  // pc1 is down, lo never listed
    const NetworkInterface& pc = interfaces.value()[0];
    EXPECT_EQ(pc.name, "pc0");
    EXPECT_EQ(pc.addresses,
              (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")},
                                                           {Ip("10.0.0.2"), Ip("255.0.0.0")}}));
    EXPECT_EQ(pc.gateway, Ip("192.168.1.1"));
    EXPECT_FALSE(pc.dhcpEnabled);
    EXPECT_EQ(pc.operStatus, 5u);
  }));
}

// Links without a bus device (a bridge and its port, veth pairs) are no adapters of the PC unless
// the settings name them, each with its media subtype.
TEST(NetworkControl, VirtualLinksAreAdaptersOnlyWhenTheSettingsNameThem) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddLinkPair("pc1", "dev1", true);
  lab.IpInPc({"link", "add", "br0", "type", "bridge"});
  lab.IpInPc({"link", "add", "brp0", "type", "veth", "peer", "name", "brp0peer"});
  lab.IpInPc({"link", "set", "brp0", "master", "br0"});
  for (const char* name : {"br0", "brp0", "brp0peer"}) lab.IpInPc({"link", "set", name, "up"});
  const struct {
    std::map<std::string, unsigned> named;
    std::vector<std::pair<std::string, unsigned>> adapters;
  } cases[] = {
      {{}, {}},
      {{{"pc0", MediaWired}}, {{"pc0", MediaWired}}},
      {{{"pc0", MediaWired}, {"pc1", MediaWireless}, {"lo", MediaWired}},
       {{"pc0", MediaWired}, {"pc1", MediaWireless}}},
  };
  for (const auto& c : cases) {
    NETLAB_EXPECT_OK(lab.InPc([&] {
      Layer layer(lab, false, c.named);
      auto adapters = layer.network.Adapters();
      ASSERT_TRUE(adapters.IsOk());
      std::vector<std::pair<std::string, unsigned>> listed;
      for (const auto& a : adapters.value()) listed.emplace_back(a.name, a.mediaSubType);
      EXPECT_EQ(listed, c.adapters);
      auto interfaces = layer.network.Interfaces();
      ASSERT_TRUE(interfaces.IsOk());
      ASSERT_EQ(interfaces.value().size(), c.adapters.size());
      for (size_t i = 0; i < c.adapters.size(); ++i)
        EXPECT_EQ(interfaces.value()[i].name, c.adapters[i].first);
      auto links = layer.network.Links();
      ASSERT_TRUE(links.IsOk());
      for (const auto& l : links.value()) {
        if (l.name == "br0" || l.name == "brp0") {
          EXPECT_FALSE(l.IsAdapter()) << l.name;
        }
      }
    }));
  }
}

TEST(NetworkControl, InterfaceWithoutAddressListsTheEmptyPair) {
  NETLAB_REQUIRE_LAB();
  LabOptions options;
  options.pcAddress.clear();
  NetLab lab(options);
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    EXPECT_EQ(AddressesOf(layer.network, "pc0"),
              (std::vector<platform::net::AddressWithMask>{{Ipv4Address(), Ipv4Address()}}));
    EXPECT_EQ(InterfaceNamed(layer.network, "pc0")->gateway, Ipv4Address());
  }));
}

TEST(NetworkControl, AddressContextDeletesTheAddressFromAnotherProcess) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  std::uint32_t context = 0;
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    auto added = layer.network.AddAddress(static_cast<int>(if_nametoindex("pc0")), Ip("172.16.5.9"),
                                          Ip("255.255.0.0"));
    ASSERT_TRUE(added.IsOk()) << added.Status().Message();
    EXPECT_EQ(added.value(), Ip("172.16.5.9").HostOrder());
    EXPECT_FALSE(layer.network.AddAddress(1, Ip("172.16.5.10"), Ip("255.0.255.0")).IsOk());
  }));
  context = Ip("172.16.5.9").HostOrder();
  ASSERT_NE(lab.IpInPc({"-4", "address", "show", "dev", "pc0"}).find("172.16.5.9/16"),
            std::string::npos);
  // A second process (as after a crash) deletes it by its context alone.
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    EXPECT_TRUE(layer.network.DeleteAddress(context).IsOk());
    EXPECT_EQ(layer.network.DeleteAddress(context).ErrorNumber(), ENOENT);
    EXPECT_FALSE(layer.network.DeleteAddress(0).IsOk());
  }));
  EXPECT_EQ(lab.IpInPc({"-4", "address", "show", "dev", "pc0"}).find("172.16.5.9"),
            std::string::npos);
}

TEST(NetworkControl, SwitchingAConnectionOffAndOnRestoresItsSettings) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    const SwitchOutcome off = net.SetConnectionEnabled("ROOT\\IF_pc0&", false);
    EXPECT_EQ(off.result, SwitchResult::Switched) << off.status.Message();
    EXPECT_EQ(off.switched, std::vector<std::string>{"pc0"});
    EXPECT_FALSE(InterfaceNamed(net, "pc0"));
    EXPECT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Unchanged);

    const SwitchOutcome on = net.SetConnectionEnabled("ROOT\\IF_pc0&", true);
    EXPECT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
    const auto pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(
        pc->addresses,
        (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")}}));
    EXPECT_EQ(pc->gateway,
              Ip("192.168.1.1"));  // the kernel dropped it with the link; the store brought it back
    EXPECT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", true).result, SwitchResult::Unchanged);
  }));
}

// The user changes the address between two runs of the wizard: the next switch off and on, and
// the export the rollback keeps, hold the new one, not the one stored by the first run. An
// imported entry still wins over the live state until it is applied.
TEST(NetworkControl, SettingsChangedBetweenRunsSurviveASwitchOffAndOn) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  const std::string exported = lab.WorkDirectory() + "/" + InterfaceGuid("pc0");
  const auto onlyAddress = [](const char* text) {
    return std::vector<platform::net::AddressWithMask>{{Ip(text), Ip("255.255.255.0")}};
  };
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_EQ(layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", false).result,
              SwitchResult::Switched);
    ASSERT_EQ(layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", true).result,
              SwitchResult::Switched);
  }));
  lab.IpInPc({"address", "add", "192.168.7.20/24", "dev", "pc0"});
  lab.IpInPc({"address", "del", "192.168.1.2/24", "dev", "pc0"});
  lab.IpInPc({"route", "replace", "default", "via", "192.168.7.1", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    ASSERT_TRUE(net.ExportSettings("pc0", exported).IsOk());
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", true).result, SwitchResult::Switched);
    auto pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->addresses, onlyAddress("192.168.7.20"));
    EXPECT_EQ(pc->gateway, Ip("192.168.7.1"));
  }));
  // A change made during the run; the rollback's import of the export taken after the user's
  // change wins over it.
  lab.IpInPc({"address", "add", "10.3.3.3/8", "dev", "pc0"});
  lab.IpInPc({"address", "del", "192.168.7.20/24", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    ASSERT_TRUE(net.ImportSettings(InterfaceGuid("pc0"), exported).IsOk());
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", true).result, SwitchResult::Switched);
    const auto pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->addresses, onlyAddress("192.168.7.20"));
    EXPECT_EQ(pc->gateway, Ip("192.168.7.1"));
    EXPECT_FALSE(pc->dhcpEnabled);
  }));
}

// Taking a link down drops its other routes and its static IPv6 addresses; switching it on
// again, and a restart after an import of its export, bring them back.
TEST(NetworkControl, RoutesAndIpv6AddressesSurviveASwitchOffAndOn) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "10.9.0.0/16", "via", "192.168.1.1", "dev", "pc0"});
  lab.IpInPc({"-6", "address", "add", "2001:db8::2/64", "dev", "pc0", "nodad"});
  const std::string exported = lab.WorkDirectory() + "/" + InterfaceGuid("pc0");
  const auto check = [&](const char* when) {
    EXPECT_NE(lab.IpInPc({"route", "show", "10.9.0.0/16"}).find("via 192.168.1.1 dev pc0"),
              std::string::npos)
        << when;
    EXPECT_NE(lab.IpInPc({"-6", "address", "show", "dev", "pc0"}).find("2001:db8::2/64"),
              std::string::npos)
        << when;
  };
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_TRUE(layer.network.ExportSettings("pc0", exported).IsOk());
    ASSERT_EQ(layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", false).result,
              SwitchResult::Switched);
  }));
  EXPECT_EQ(lab.IpInPc({"route", "show", "10.9.0.0/16"}), "");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    const SwitchOutcome on = layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", true);
    ASSERT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
  }));
  check("after a switch off and on");

  lab.IpInPc({"route", "del", "10.9.0.0/16"});
  lab.IpInPc({"-6", "address", "del", "2001:db8::2/64", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_TRUE(layer.network.ImportSettings(InterfaceGuid("pc0"), exported).IsOk());
    ASSERT_EQ(layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", false).result,
              SwitchResult::Switched);
    const SwitchOutcome on = layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", true);
    ASSERT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
  }));
  check("after an import, a switch off and on");
}

// A link whose settings cannot be kept is not switched off: switched on again it would come back
// without its addresses' route.
TEST(NetworkControl, ConnectionWhoseSettingsCannotBeKeptStaysOn) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  std::ofstream(lab.WorkDirectory() + "/registry") << "not a folder\n";
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    const SwitchOutcome off = layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", false);
    EXPECT_EQ(off.result, SwitchResult::Failed);
    EXPECT_TRUE(off.switched.empty());
    const auto pc = InterfaceNamed(layer.network, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->gateway, Ip("192.168.1.1"));
  }));
}

// An address added by context is temporary: the settings a switch-off keeps never hold it, so a
// switch-on after its removal does not bring it back.
TEST(NetworkControl, AddedAddressIsNotKeptInTheSettingsOfALinkSwitchedOff) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    const auto added =
        net.AddAddress(static_cast<int>(if_nametoindex("pc0")), Ip("10.5.5.5"), Ip("255.0.0.0"));
    ASSERT_TRUE(added.IsOk()) << added.Status().Message();
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", true).result, SwitchResult::Switched);
    net.DeleteAddress(added.value());
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
    ASSERT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", true).result, SwitchResult::Switched);
    EXPECT_EQ(
        AddressesOf(net, "pc0"),
        (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")}}));
  }));
}

TEST(NetworkControl, EmptyOrUnknownIdSwitchesNothing) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    for (const char* text : {"", "PCI\\IF_nothing&", "IF_pc0&\\1"}) {
      const SwitchOutcome outcome = layer.network.SetConnectionEnabled(text, false);
      EXPECT_EQ(outcome.result, SwitchResult::NoMatch) << text;
      EXPECT_TRUE(outcome.switched.empty()) << text;
    }
    EXPECT_TRUE(InterfaceNamed(layer.network, "pc0"));
    // Loopback is no connection, whatever the text.
    EXPECT_EQ(layer.network.SetConnectionEnabled("IF_lo&", false).result, SwitchResult::NoMatch);
  }));
  EXPECT_NE(lab.IpInPc({"link", "show", "dev", "lo"}).find("UP"), std::string::npos);
}

TEST(NetworkControl, SwitchesToDhcpAndBackThroughTheExportedSettings) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  DhcpServerOptions server;
  server.dnsServers = {"192.168.1.1", "192.168.1.53"};
  lab.StartDhcpServer(server);
  const std::string exported = lab.WorkDirectory() + "/" + InterfaceGuid("pc0");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    ASSERT_TRUE(net.ExportSettings("pc0", exported).IsOk());

    const Status dhcp = net.SetAddressDhcp("pc0");
    ASSERT_TRUE(dhcp.IsOk()) << dhcp.Message();
    auto pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    ASSERT_EQ(pc->addresses.size(), 1u);
    EXPECT_GE(pc->addresses[0].address, Ip("192.168.1.100"));
    EXPECT_LE(pc->addresses[0].address, Ip("192.168.1.150"));
    EXPECT_TRUE(pc->dhcpEnabled);
    EXPECT_EQ(pc->dhcpServer, Ip("192.168.1.1"));
    EXPECT_EQ(pc->gateway, Ip("192.168.1.1"));
    EXPECT_TRUE(net.Dhcp().RunningClient("pc0"));
    auto dns = net.DnsServers(static_cast<int>(pc->index));
    ASSERT_TRUE(dns.IsOk());
    EXPECT_EQ(dns.value(), (std::vector<Ipv4Address>{Ip("192.168.1.1"), Ip("192.168.1.53")}));

    // A temporary address added while on DHCP is not the client's: release and renewal
    // leave it alone.
    ASSERT_TRUE(
        net.AddAddress(static_cast<int>(pc->index), Ip("10.5.5.5"), Ip("255.0.0.0")).IsOk());
    ASSERT_TRUE(net.ReleaseDhcp("pc0").IsOk());
    EXPECT_EQ(AddressesOf(net, "pc0"),
              (std::vector<platform::net::AddressWithMask>{{Ip("10.5.5.5"), Ip("255.0.0.0")}}));
    ASSERT_TRUE(net.RenewDhcp("pc0").IsOk());
    const auto renewed = AddressesOf(net, "pc0");
    ASSERT_EQ(renewed.size(), 2u);
    EXPECT_TRUE(std::any_of(renewed.begin(), renewed.end(), [](const auto& a) {
      return a.address >= Ip("192.168.1.100") && a.address <= Ip("192.168.1.150");
    }));

    // What the rollback does: import the export, switch off, switch on.
    const Status imported = net.ImportSettings(InterfaceGuid("pc0"), exported);
    ASSERT_TRUE(imported.IsOk()) << imported.Message();
    EXPECT_EQ(net.SetConnectionEnabled("ROOT\\IF_pc0&", false).result, SwitchResult::Switched);
    const SwitchOutcome on = net.SetConnectionEnabled("ROOT\\IF_pc0&", true);
    EXPECT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
    pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(
        pc->addresses,
        (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")}}));
    EXPECT_EQ(pc->gateway, Ip("192.168.1.1"));
    EXPECT_FALSE(pc->dhcpEnabled);
    EXPECT_FALSE(net.Dhcp().RunningClient("pc0"));
    // Static again with no DNS stored: the servers of the old lease are not its servers.
    dns = net.DnsServers(static_cast<int>(pc->index));
    ASSERT_TRUE(dns.IsOk());
    EXPECT_TRUE(dns.value().empty()) << dns.value().front().ToString();
  }));
}

// No server answers: the link keeps its address, its gateway and its static setting, and no
// client is left running.
TEST(NetworkControl, ADhcpSwitchWithoutALeaseKeepsTheStaticSettings) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    NetworkControl& net = layer.network;
    const Status dhcp = net.SetAddressDhcp("pc0");
    EXPECT_EQ(dhcp.ErrorNumber(), ETIMEDOUT) << dhcp.Message();
    auto pc = InterfaceNamed(net, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(
        pc->addresses,
        (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")}}));
    EXPECT_EQ(pc->gateway, Ip("192.168.1.1"));
    EXPECT_FALSE(pc->dhcpEnabled);
    EXPECT_FALSE(net.Dhcp().RunningClient("pc0"));
  }));
}

TEST(NetworkControl, DhcpSwitchOfAnUnknownInterfaceChangesNothing) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    for (const char* name : {"nosuch0", "pc0\" dhcp", "", "lo"})
      EXPECT_EQ(layer.network.SetAddressDhcp(name).ErrorNumber(), ENODEV) << name;
    EXPECT_FALSE(layer.network.RenewDhcp("pc0").IsOk());  // static: nothing to renew
  }));
}

TEST(NetworkControl, DnsServersAreStoredPerInterfaceAndReachTheResolverOnlyWhenConfigured) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.StartDhcpServer();
  const std::string machineResolver = ReadText("/etc/resolv.conf");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    const int pc0 = static_cast<int>(if_nametoindex("pc0"));
    {
      Layer layer(lab);
      EXPECT_TRUE(layer.network.DnsServers(pc0).value().empty());
      ASSERT_TRUE(layer.network.SetDnsServers("pc0", {Ip("192.168.1.1"), Ip("8.8.8.8")}).IsOk());
      EXPECT_EQ(layer.network.DnsServers(pc0).value(),
                (std::vector<Ipv4Address>{Ip("192.168.1.1"), Ip("8.8.8.8")}));
    }
    EXPECT_EQ(access((lab.WorkDirectory() + "/resolv.conf").c_str(), F_OK), -1);

    Layer withResolver(lab, true);
    ASSERT_TRUE(withResolver.network.SetDnsServers("pc0", {Ip("192.168.1.53")}).IsOk());
    EXPECT_EQ(ReadText(lab.WorkDirectory() + "/resolv.conf"),
              "# Written by Routelynx\nnameserver 192.168.1.53\n");
    ASSERT_TRUE(withResolver.network.SetDnsDhcp("pc0").IsOk());
    EXPECT_TRUE(withResolver.network.DnsServers(pc0).value().empty());  // no lease yet
    EXPECT_FALSE(withResolver.network.DnsServers(9999).IsOk());

    // The lease's servers follow, into the resolver file as well.
    ASSERT_TRUE(withResolver.network.SetAddressDhcp("pc0").IsOk());
    EXPECT_EQ(withResolver.network.DnsServers(pc0).value(),
              (std::vector<Ipv4Address>{Ip("192.168.1.1")}));
    EXPECT_EQ(ReadText(lab.WorkDirectory() + "/resolv.conf"),
              "# Written by Routelynx\nnameserver 192.168.1.1\n");

    // Entered by setns, this process sees the machine's own resolver file: it is left alone,
    // named directly or as the system resolver.
    for (const bool system : {false, true}) {
      PcNetworkSettings s;
      s.registry = &withResolver.registry;
      s.dhcp.stateDirectory = lab.WorkDirectory() + "/netcfg";
      s.resolverFile = system ? "" : "/etc/resolv.conf";
      s.systemResolver = system;
      NetworkControl machine(s);
      EXPECT_EQ(machine.SetDnsServers("pc0", {Ip("192.168.1.53")}).ErrorNumber(), EPERM) << system;
    }
  }));
  EXPECT_EQ(ReadText("/etc/resolv.conf"), machineResolver);
}

TEST(NetworkControl, DialupConnectionsListUpTunnelsOnly) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    auto none = layer.network.DialupConnections();
    ASSERT_TRUE(none.IsOk());
    EXPECT_TRUE(none.value().empty());
  }));
  lab.IpInPc({"tuntap", "add", "mode", "tun", "name", "tun0"});
  NETLAB_EXPECT_OK(
      lab.InPc([&] { EXPECT_TRUE(Layer(lab).network.DialupConnections().value().empty()); }));
  lab.IpInPc({"link", "set", "tun0", "up"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    auto list = Layer(lab).network.DialupConnections();
    ASSERT_TRUE(list.IsOk());
    ASSERT_EQ(list.value().size(), 1u);
    EXPECT_EQ(list.value()[0].name, "tun0");
    EXPECT_EQ(list.value()[0].deviceType, "VPN");
  }));
}

namespace {

// Settings of pc0 that taking the link down drops, each set up with `ip` in the PC namespace.
struct KeptSettingCase {
  const char* name;
  std::vector<std::vector<std::string>> setup;
};

class PcNetworkKeptSettings : public ::testing::TestWithParam<KeptSettingCase> {};

}  // namespace

TEST_P(PcNetworkKeptSettings, ComeBackExactlyAfterASwitchOffAndOn) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"-6", "address", "add", "2001:db8::2/64", "dev", "pc0", "nodad"});
  for (const auto& args : GetParam().setup) lab.IpInPc(args);
  const std::string before = lab.PcRoutesAndNeighbours();
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_EQ(layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", false).result,
              SwitchResult::Switched);
    const SwitchOutcome on = layer.network.SetConnectionEnabled("ROOT\\IF_pc0&", true);
    EXPECT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
  }));
  EXPECT_EQ(lab.PcRoutesAndNeighbours(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PcNetworkKeptSettings,
    ::testing::Values(
        KeptSettingCase{
            "Ipv4DefaultWithMetric",
            {{"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "metric", "50"}}},
        KeptSettingCase{"Ipv6Default",
                        {{"-6", "route", "add", "default", "via", "2001:db8::1", "dev", "pc0"}}},
        KeptSettingCase{
            "OnLinkGatewayOutsideTheLinksNetworks",
            {{"route", "add", "10.7.0.0/16", "via", "10.200.0.1", "dev", "pc0", "onlink"}}},
        KeptSettingCase{"PreferredSource",
                        {{"route", "add", "10.8.0.0/16", "via", "192.168.1.1", "dev", "pc0", "src",
                          "192.168.1.2"}}},
        KeptSettingCase{
            "ProtocolAndScope",
            {{"route", "add", "10.6.0.0/16", "dev", "pc0", "proto", "boot", "scope", "link"},
             {"route", "add", "10.5.0.0/16", "via", "192.168.1.1", "dev", "pc0", "proto", "static",
              "metric", "7"}}},
        // A DHCP-protocol route on a link set by hand has no client to bring it back.
        KeptSettingCase{
            "DhcpProtocolOnAStaticLink",
            {{"route", "add", "10.4.0.0/16", "via", "192.168.1.1", "dev", "pc0", "proto", "dhcp"}}},
        KeptSettingCase{"Metrics",
                        {{"route", "add", "10.3.0.0/16", "via", "192.168.1.1", "dev", "pc0", "mtu",
                          "lock", "1400", "advmss", "1360", "initcwnd", "20"},
                         {"-6", "route", "add", "2001:db8:3::/48", "via", "2001:db8::1", "dev",
                          "pc0", "mtu", "1280", "hoplimit", "9"}}},
        // The congestion control is a name among the metrics; its lock bit comes back with it.
        KeptSettingCase{"CongestionControl",
                        {{"route", "add", "10.2.0.0/16", "via", "192.168.1.1", "dev", "pc0",
                          "congctl", "lock", "reno"},
                         {"route", "add", "10.1.0.0/16", "via", "192.168.1.1", "dev", "pc0", "mtu",
                          "lock", "1400", "congctl", "reno"},
                         {"-6", "route", "add", "2001:db8:6::/48", "via", "2001:db8::1", "dev",
                          "pc0", "congctl", "lock", "reno"}}},
        KeptSettingCase{
            "OtherTables",
            {{"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "table", "100"},
             {"-6", "route", "add", "2001:db8:5::/48", "via", "2001:db8::1", "dev", "pc0", "table",
              "200"}}},
        KeptSettingCase{"PermanentNeighbours",
                        {{"neigh", "add", "192.168.1.7", "lladdr", "02:00:00:00:00:07", "dev",
                          "pc0", "nud", "permanent"},
                         {"-6", "neigh", "add", "2001:db8::7", "lladdr", "02:00:00:00:00:08", "dev",
                          "pc0", "nud", "permanent"}}},
        KeptSettingCase{
            "AllAtOnce",
            {{"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "metric", "50"},
             {"-6", "route", "add", "default", "via", "2001:db8::1", "dev", "pc0"},
             {"route", "add", "10.7.0.0/16", "via", "10.200.0.1", "dev", "pc0", "onlink"},
             {"route", "add", "10.8.0.0/16", "via", "192.168.1.1", "dev", "pc0", "src",
              "192.168.1.2"},
             {"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "table", "100"},
             {"neigh", "add", "192.168.1.7", "lladdr", "02:00:00:00:00:07", "dev", "pc0", "nud",
              "permanent"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Static addresses put back from exported settings come back as they were: without a
// broadcast, with one of their own, with their network's. The exported congestion control of a
// route comes back with them, and the PC's route listing still works.
TEST(NetworkControl, ImportedAddressesAndRoutesComeBackAsTheyWere) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInPc({"address", "add", "10.1.2.3/24", "dev", "pc0"});
  lab.IpInPc({"address", "add", "10.1.3.3/24", "broadcast", "10.1.3.77", "dev", "pc0"});
  lab.IpInPc({"address", "add", "10.1.4.3/24", "broadcast", "+", "dev", "pc0"});
  lab.IpInPc({"address", "add", "10.1.5.3/32", "broadcast", "10.1.5.255", "dev", "pc0"});
  lab.IpInPc({"route", "add", "10.2.0.0/16", "via", "192.168.1.1", "dev", "pc0", "congctl", "lock",
              "reno"});
  const auto addresses = [&lab] {
    return lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  };
  const std::string addressesBefore = addresses();
  const std::string routesBefore = lab.PcRoutesAndNeighbours();
  const std::string exported = lab.WorkDirectory() + "/" + InterfaceGuid("pc0");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_TRUE(layer.network.ExportSettings("pc0", exported).IsOk());
  }));
  lab.IpInPc({"address", "flush", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    const SwitchOutcome on = ImportAndSwitchOffAndOn(layer.network, exported);
    EXPECT_EQ(on.result, SwitchResult::Switched) << on.status.Message();
  }));
  EXPECT_EQ(addresses(), addressesBefore);
  EXPECT_EQ(lab.PcRoutesAndNeighbours(), routesBefore);
  EXPECT_NE(routesBefore.find("congctl lock reno"), std::string::npos) << routesBefore;
}

// One route that cannot be put back is reported; the others still come back, and the imported
// entry counts as applied.
TEST(NetworkControl, RouteThatCannotBePutBackIsReportedAndTheRestGoesBack) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddLinkPair("pc1", "dev1", true);
  lab.IpInPc({"address", "add", "10.1.1.2/24", "dev", "pc1"});
  lab.IpInPc({"route", "add", "10.9.0.0/16", "via", "192.168.1.1", "dev", "pc0"});
  // Its source address lives on pc1, which the import below takes away first.
  lab.IpInPc(
      {"route", "add", "10.8.0.0/16", "via", "192.168.1.1", "dev", "pc0", "src", "10.1.1.2"});
  const std::string exported = lab.WorkDirectory() + "/" + InterfaceGuid("pc0");
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    ASSERT_TRUE(layer.network.ExportSettings("pc0", exported).IsOk());
  }));
  lab.IpInPc({"address", "del", "10.1.1.2/24", "dev", "pc1"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    const SwitchOutcome on = ImportAndSwitchOffAndOn(layer.network, exported);
    EXPECT_EQ(on.result, SwitchResult::Failed);
    EXPECT_NE(on.status.Message().find("10.8.0.0/16"), std::string::npos) << on.status.Message();
    EXPECT_EQ(on.switched, std::vector<std::string>{"pc0"});
    EXPECT_FALSE(
        InterfaceSettingsStore(layer.registry).ImportPending(InterfaceGuid("pc0")).value());
  }));
  EXPECT_NE(lab.IpInPc({"route", "show", "10.9.0.0/16"}).find("via 192.168.1.1 dev pc0"),
            std::string::npos);
}

// Under `ip netns exec`, /etc/resolv.conf is the namespace's copy mounted over it: a file that
// cannot be renamed over. It is rewritten in place, and nothing is left beside it.
TEST(NetworkControl, ResolverFileMountedOverAnotherIsRewrittenInPlace) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const std::string copy = lab.WorkDirectory() + "/namespace-resolv.conf";
  const std::string mounted = lab.WorkDirectory() + "/resolv.conf";
  std::ofstream(copy) << "nameserver 10.0.0.1\n";
  std::ofstream(mounted) << "nameserver 10.0.0.2\n";
  NETLAB_EXPECT_OK(lab.InPc([&] {
    // inPc runs in a mount namespace of its own: the mount ends with it.
    ASSERT_EQ(mount(copy.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    const Status written = WriteResolverFile(mounted, {Ip("192.168.1.99")});
    EXPECT_TRUE(written.IsOk()) << written.Message();
    EXPECT_EQ(ReadText(copy), "# Written by Routelynx\nnameserver 192.168.1.99\n");
  }));
  EXPECT_EQ(ReadText(mounted), "nameserver 10.0.0.2\n");
  EXPECT_FALSE(std::filesystem::exists(mounted + ".routelynx-new"));
}

namespace {

// What a DHCP client left in the state folder of a namespace when it ended without cleaning up
// (a crash, a power cut): a lease of another address with a router and a DNS server, and its pid
// file, naming `pid`.
void LeaveDhcpState(const std::string& folder, pid_t pid) {
  std::filesystem::create_directories(folder);
  DhcpLease lease;
  lease.address = Ip("192.168.1.44");
  lease.mask = Ip("255.255.255.0");
  lease.router = Ip("192.168.1.1");
  lease.server = Ip("192.168.1.1");
  lease.dnsServers = {Ip("192.168.1.53")};
  lease.leaseSeconds = 600;
  std::ofstream(folder + "/pc0.lease") << FormatLease(lease);
  std::ofstream(folder + "/udhcpc-pc0.pid") << pid << "\n";
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A process id that no process has any more: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

enum class Leftover {
  EndedClient,              // the pid file names no process
  OtherProgram,             // a live process of the namespace that is no udhcpc
  ClientOfAnotherNamespace  // "udhcpc ... -i pc0" by its command line, in the device namespace
};

class LeftDhcpState : public ::testing::TestWithParam<Leftover> {};

}  // namespace

// The state files of a client that no longer runs say nothing about the interface: the listing,
// the DNS servers and the settings taken from the kernel show the static address without the
// lease's gateway, DHCP server or DNS servers; both files are removed and the log says so.
TEST_P(LeftDhcpState, IsIgnoredRemovedAndLogged) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  pid_t named = 0;
  if (GetParam() == Leftover::OtherProgram) named = lab.StartInPc({"sleep", "600"});
  if (GetParam() == Leftover::ClientOfAnotherNamespace)
    named = lab.StartInDevice({"busybox", "sh", "-c", "sleep 600; :", "udhcpc", "-i", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc([&] {
    const std::string folder = NamespaceStateDirectory(lab.WorkDirectory() + "/netcfg");
    ASSERT_FALSE(folder.empty());
    const pid_t pid = named ? named : EndedProcess();
    const std::function<void(Layer&)> readers[] = {
        [](Layer& layer) {
          const auto pc = InterfaceNamed(layer.network, "pc0");
          ASSERT_TRUE(pc);
          EXPECT_EQ(pc->addresses, (std::vector<platform::net::AddressWithMask>{
                                       {Ip("192.168.1.2"), Ip("255.255.255.0")}}));
          EXPECT_EQ(pc->gateway, Ipv4Address());
          EXPECT_FALSE(pc->dhcpEnabled);
          EXPECT_EQ(pc->dhcpServer, Ipv4Address());
        },
        [](Layer& layer) {
          const auto servers = layer.network.DnsServers(static_cast<int>(if_nametoindex("pc0")));
          ASSERT_TRUE(servers.IsOk()) << servers.Status().Message();
          EXPECT_TRUE(servers.value().empty()) << servers.value().front().ToString();
        },
        [](Layer& layer) {
          const auto settings = layer.network.StoredSettings("pc0");
          ASSERT_TRUE(settings.IsOk()) << settings.Status().Message();
          EXPECT_FALSE(settings.value().enableDhcp);
          EXPECT_EQ(settings.value().addresses, (std::vector<std::pair<Ipv4Address, Ipv4Address>>{
                                                    {Ip("192.168.1.2"), Ip("255.255.255.0")}}));
          EXPECT_TRUE(settings.value().gateways.empty());
          EXPECT_EQ(settings.value().dhcpServer, Ipv4Address());
        },
    };
    for (const auto& read : readers) {
      LeaveDhcpState(folder, pid);
      Layer layer(lab);
      read(layer);
      EXPECT_FALSE(layer.network.Dhcp().Lease("pc0"));
      EXPECT_FALSE(layer.network.Dhcp().RunningClient("pc0"));
      EXPECT_FALSE(Exists(folder + "/pc0.lease"));
      EXPECT_FALSE(Exists(folder + "/udhcpc-pc0.pid"));
      EXPECT_EQ(layer.logged,
                (std::vector<std::string>{"DHCP state of pc0 (lease of 192.168.1.44) left by a "
                                          "client that no longer runs: removed (" +
                                          folder + ")"}));
    }
  }));
  if (named) {
    EXPECT_EQ(kill(named, 0), 0) << "the process the pid file named is left alone";
  }
}

INSTANTIATE_TEST_SUITE_P(NetworkControl, LeftDhcpState,
                         ::testing::Values(Leftover::EndedClient, Leftover::OtherProgram,
                                           Leftover::ClientOfAnotherNamespace),
                         [](const ::testing::TestParamInfo<Leftover>& info) {
                           switch (info.param) {
                             case Leftover::EndedClient:
                               return "EndedClient";
                             case Leftover::OtherProgram:
                               return "OtherProgram";
                             case Leftover::ClientOfAnotherNamespace:
                               break;
                           }
                           return "ClientOfAnotherNamespace";
                         });

// Two labs at once, each PC with its pc0, and one state folder for both: the lease that a real
// client holds in A is A's alone. B lists its pc0 as the kernel has it; A still has its lease.
TEST(NetworkControl, NamespacesWithAnInterfaceOfTheSameNameKeepTheirLeasesApart) {
  NETLAB_REQUIRE_LAB();
  NetLab a;
  NetLab b;
  a.StartDhcpServer();
  const std::string shared = a.WorkDirectory() + "/netcfg";
  const std::map<std::string, unsigned> cards = {{"pc0", MediaWired}};
  const std::string folderOfA = NamespaceStateDirectory(shared, a.PcNamespaceFile());
  const std::string folderOfB = NamespaceStateDirectory(shared, b.PcNamespaceFile());
  ASSERT_FALSE(folderOfA.empty());
  ASSERT_FALSE(folderOfB.empty());
  EXPECT_NE(folderOfA, folderOfB);
  const auto leased = [](const NetworkInterface& pc) {
    return pc.addresses.size() == 1 && pc.addresses[0].address >= Ip("192.168.1.100") &&
           pc.addresses[0].address <= Ip("192.168.1.150");
  };

  NETLAB_EXPECT_OK(a.InPc([&] {
    Layer layer(a, false, cards, shared);
    EXPECT_EQ(NamespaceStateDirectory(shared), folderOfA);
    const Status dhcp = layer.network.SetAddressDhcp("pc0");
    ASSERT_TRUE(dhcp.IsOk()) << dhcp.Message();
  }));
  ASSERT_TRUE(Exists(folderOfA + "/pc0.lease"));
  ASSERT_TRUE(Exists(folderOfA + "/udhcpc-pc0.pid"));

  NETLAB_EXPECT_OK(b.InPc([&] {
    Layer layer(b, false, cards, shared);
    EXPECT_EQ(NamespaceStateDirectory(shared), folderOfB);
    const auto pc = InterfaceNamed(layer.network, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_EQ(
        pc->addresses,
        (std::vector<platform::net::AddressWithMask>{{Ip("192.168.1.2"), Ip("255.255.255.0")}}));
    EXPECT_EQ(pc->gateway, Ipv4Address());
    EXPECT_FALSE(pc->dhcpEnabled);
    EXPECT_EQ(pc->dhcpServer, Ipv4Address());
    EXPECT_FALSE(layer.network.Dhcp().Lease("pc0"));
    EXPECT_FALSE(layer.network.Dhcp().RunningClient("pc0"));
    EXPECT_TRUE(layer.network.DnsServers(static_cast<int>(pc->index)).value().empty());
    EXPECT_TRUE(layer.logged.empty()) << layer.logged.front();
  }));
  EXPECT_FALSE(Exists(folderOfB + "/pc0.lease"));

  NETLAB_EXPECT_OK(a.InPc([&] {
    Layer layer(a, false, cards, shared);
    const auto pc = InterfaceNamed(layer.network, "pc0");
    ASSERT_TRUE(pc);
    EXPECT_TRUE(leased(*pc)) << pc->addresses.front().address.ToString();
    EXPECT_EQ(pc->gateway, Ip("192.168.1.1"));
    EXPECT_TRUE(pc->dhcpEnabled);
    EXPECT_EQ(pc->dhcpServer, Ip("192.168.1.1"));
    const auto lease = layer.network.Dhcp().Lease("pc0");
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->address, pc->addresses.front().address);
    EXPECT_TRUE(layer.network.Dhcp().RunningClient("pc0"));
    EXPECT_TRUE(layer.logged.empty()) << layer.logged.front();
    EXPECT_TRUE(layer.network.Dhcp().Stop("pc0").IsOk());
  }));
  EXPECT_TRUE(Exists(folderOfA + "/udhcpc-pc0.log"));
}

// A client that moves to the background forks and rewrites its pid file a moment later; until
// then the file names the process that has ended. Its lease still counts and its files stay: the
// client is found among the namespace's processes by its interface and pid file.
TEST(NetworkControl, AClientWhosePidFileNamesAnEndedProcessKeepsItsLease) {
  NETLAB_REQUIRE_LAB();
  LabOptions options;
  options.pcAddress.clear();
  NetLab lab(options);
  lab.StartDhcpServer();
  const std::string state = lab.WorkDirectory() + "/netcfg";
  const std::string folder = NamespaceStateDirectory(state, lab.PcNamespaceFile());
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  const pid_t client = lab.StartInPc(
      {"busybox", "udhcpc", "-f", "-i", "pc0", "-p", folder + "/udhcpc-pc0.pid", "-s",
       std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
      {"ROUTELYNX_NETCFG_STATE=" + state}, lab.WorkDirectory() + "/udhcpc.log");
  ASSERT_TRUE(
      netlab::WaitForFileText(folder + "/pc0.lease", "192.168.1.", std::chrono::seconds(20)))
      << netlab::ReadWholeFile(lab.WorkDirectory() + "/udhcpc.log");
  const pid_t ended = EndedProcess();
  std::ofstream(folder + "/udhcpc-pc0.pid") << ended << "\n";
  NETLAB_EXPECT_OK(lab.InPc([&] {
    Layer layer(lab);
    EXPECT_EQ(layer.network.Dhcp().RunningClient("pc0"), std::optional<pid_t>(client));
    const auto lease = layer.network.Dhcp().Lease("pc0");
    ASSERT_TRUE(lease);
    EXPECT_EQ(AddressesOf(layer.network, "pc0"),
              (std::vector<platform::net::AddressWithMask>{{lease->address, lease->mask}}));
    EXPECT_TRUE(InterfaceNamed(layer.network, "pc0")->dhcpEnabled);
    EXPECT_EQ(InterfaceNamed(layer.network, "pc0")->dhcpServer, Ip("192.168.1.1"));
    EXPECT_TRUE(layer.logged.empty()) << layer.logged.front();
  }));
  EXPECT_TRUE(Exists(folder + "/pc0.lease"));
  EXPECT_EQ(netlab::ReadWholeFile(folder + "/udhcpc-pc0.pid"), std::to_string(ended) + "\n");
}
