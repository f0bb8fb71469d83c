#include "Platform/netcfg/NetlinkRoute.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <unistd.h>

using namespace platform::netcfg;
using netlab::LabOptions;
using netlab::NetLab;

namespace {

LabOptions LabWithPcMac() {
  LabOptions options;
  // A fixed locally administered MAC lets the link test compare pc0's address exactly.
  options.pcMac = "02:52:4c:00:00:02";
  return options;
}

std::optional<LinkInfo> FindLink(NetlinkRoute& netlink, const std::string& name) {
  auto links = netlink.Links();
  EXPECT_TRUE(links.IsOk()) << links.Status().Message();
  // A failed dump has already been recorded by the EXPECT above; returning empty lets callers
  // assert on presence.
  if (!links) return std::nullopt;
  for (const auto& l : links.value()) {
    if (l.name == name) return l;
  }
  return std::nullopt;
}

bool HasAddress(NetlinkRoute& netlink, int index, const char* address, unsigned prefix) {
  auto table = netlink.Addresses(index);
  EXPECT_TRUE(table.IsOk()) << table.Status().Message();
  const auto wanted = *Ipv4Address::Parse(address);
  return table &&
         std::any_of(table.value().begin(), table.value().end(), [&](const AddressInfo& a) {
           return a.address == wanted && a.prefixLength == prefix;
         });
}

}  // namespace

TEST(NetlinkRoute, ListsTheLinksOfThePcNamespace) {
  NETLAB_REQUIRE_LAB();
  NetLab lab(LabWithPcMac());
  NETLAB_EXPECT_OK(lab.InPc([] {
    NetlinkRoute netlink;
    ASSERT_TRUE(netlink.OpenStatus().IsOk()) << netlink.OpenStatus().Message();
    auto links = netlink.Links();
    ASSERT_TRUE(links.IsOk()) << links.Status().Message();
    // The namespace holds only loopback and pc0, and the test requires lo to be listed first.
    ASSERT_EQ(links.value().size(), 2u);
    const LinkInfo& lo = links.value()[0];
    EXPECT_EQ(lo.name, "lo");
    EXPECT_TRUE(lo.loopback);
    EXPECT_FALSE(lo.IsEthernet());

    const LinkInfo& pc = links.value()[1];
    EXPECT_EQ(pc.name, "pc0");
    EXPECT_EQ(pc.index, static_cast<int>(if_nametoindex("pc0")));
    EXPECT_TRUE(pc.IsEthernet());
    EXPECT_TRUE(pc.hasMac);
    EXPECT_EQ(platform::net::FormatMac(pc.mac), "02:52:4C:00:00:02");
    EXPECT_EQ(pc.mtu, 1500u);
    EXPECT_TRUE(pc.adminUp);
    EXPECT_EQ(pc.operStatus, 5u);
    EXPECT_EQ(pc.mediaSubType, unsigned{MediaWired});
    EXPECT_EQ(pc.kind, "veth");
    EXPECT_EQ(pc.Description(), "veth");
    // These match HardwareId("ROOT", "pc0") and InstanceId("ROOT", "pc0", "") from
    // InterfaceIdentity.
    EXPECT_EQ(pc.Guid(), "{70633000-0000-0000-0000-000000000000}");
    EXPECT_EQ(pc.HardwareId(), "ROOT\\IF_pc0&");
    EXPECT_EQ(pc.InstanceId(), "ROOT\\IF_pc0&\\0");
  }));
}

TEST(NetlinkRoute, UnpluggedCableAndSwitchedOffLinkStatus) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.IpInDevice({"link", "set", "dev0", "down"});
  NETLAB_EXPECT_OK(lab.InPc([] {
    NetlinkRoute netlink;
    // The kernel reports the lost carrier a moment after the peer goes down.
    auto pc = FindLink(netlink, "pc0");
    // Polls up to 100 times at 50 ms, about five seconds, until pc0 leaves status 5 after dev0
    // went down.
    for (int i = 0; i < 100 && pc && pc->operStatus == 5; ++i) {
      usleep(50000);
      pc = FindLink(netlink, "pc0");
    }
    ASSERT_TRUE(pc);
    EXPECT_TRUE(pc->operState == KernelOperState::LowerLayerDown ||
                pc->operState == KernelOperState::Down);
    // Admin up without carrier gives status 2, whichever of the two kernel states was reported.
    EXPECT_EQ(pc->operStatus, 2u);

    ASSERT_TRUE(netlink.SetLinkUp(pc->index, false).IsOk());
    pc = FindLink(netlink, "pc0");
    EXPECT_FALSE(pc->adminUp);
    // Switched off administratively, the status drops to 0 regardless of carrier.
    EXPECT_EQ(pc->operStatus, 0u);
    ASSERT_TRUE(netlink.SetLinkUp(pc->index, true).IsOk());
    EXPECT_TRUE(FindLink(netlink, "pc0")->adminUp);
    EXPECT_FALSE(netlink.SetLinkUp(9999, true).IsOk());
  }));
}

TEST(NetlinkRoute, AddsAndDeletesAddresses) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([] {
    NetlinkRoute netlink;
    const int pc0 = static_cast<int>(if_nametoindex("pc0"));
    EXPECT_TRUE(HasAddress(netlink, pc0, "192.168.1.2", 24));

    const Ipv4Address added = *Ipv4Address::Parse("10.0.0.5");
    ASSERT_TRUE(netlink.AddAddress(pc0, added, 8).IsOk());
    EXPECT_TRUE(HasAddress(netlink, pc0, "10.0.0.5", 8));
    // Adding an existing address fails with the kernel's EEXIST carried in the Status.
    const Status again = netlink.AddAddress(pc0, added, 8);
    EXPECT_EQ(again.ErrorNumber(), EEXIST) << again.Message();

    // Dump order per link: primary addresses first, in the order they were added.
    auto table = netlink.Addresses(pc0);
    ASSERT_TRUE(table.IsOk());
    ASSERT_EQ(table.value().size(), 2u);
    EXPECT_EQ(table.value()[0].address.ToString(), "192.168.1.2");
    EXPECT_FALSE(table.value()[0].Expires());

    ASSERT_TRUE(netlink.DeleteAddress(pc0, added, 8).IsOk());
    EXPECT_FALSE(HasAddress(netlink, pc0, "10.0.0.5", 8));
    EXPECT_FALSE(netlink.DeleteAddress(pc0, added, 8).IsOk());
    // Adding the zero address with a /24 prefix fails.
    EXPECT_FALSE(netlink.AddAddress(pc0, Ipv4Address(), 24).IsOk());

    // The fourth argument gives the address a finite valid lifetime, which the dump then reports
    // at no more than 300.
    ASSERT_TRUE(netlink.AddAddress(pc0, *Ipv4Address::Parse("10.1.0.5"), 16, 300).IsOk());
    table = netlink.Addresses(pc0);
    ASSERT_TRUE(table.IsOk());
    EXPECT_TRUE(std::any_of(table.value().begin(), table.value().end(), [](const AddressInfo& a) {
      return a.Expires() && a.validLifetime <= 300;
    }));
  }));
}

TEST(NetlinkRoute, AddsAndDeletesTheDefaultRoute) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  NETLAB_EXPECT_OK(lab.InPc([] {
    NetlinkRoute netlink;
    const int pc0 = static_cast<int>(if_nametoindex("pc0"));
    RouteInfo route;
    route.gateway = *Ipv4Address::Parse("192.168.1.1");
    route.outIndex = pc0;
    // A RouteInfo with only gateway and outIndex set is listed as a default route, as IsDefault
    // confirms.
    ASSERT_TRUE(netlink.AddRoute(route).IsOk());
    auto routes = netlink.Routes();
    ASSERT_TRUE(routes.IsOk());
    const auto isDefault = [&](const RouteInfo& r) {
      return r.IsDefault() && r.gateway == route.gateway && r.outIndex == pc0;
    };
    EXPECT_TRUE(std::any_of(routes.value().begin(), routes.value().end(), isDefault));
    // The connected route of 192.168.1.2/24 is listed too.
    EXPECT_TRUE(std::any_of(routes.value().begin(), routes.value().end(), [](const RouteInfo& r) {
      return r.prefixLength == 24 && r.destination.ToString() == "192.168.1.0" &&
             r.gateway.IsZero();
    }));
    EXPECT_EQ(netlink.AddRoute(route).ErrorNumber(), EEXIST);
    // With the second argument true, the same add no longer fails with EEXIST.
    EXPECT_TRUE(netlink.AddRoute(route, true).IsOk());

    ASSERT_TRUE(netlink.DeleteRoute(route).IsOk());
    routes = netlink.Routes();
    EXPECT_FALSE(std::any_of(routes.value().begin(), routes.value().end(), isDefault));
    // A gateway outside every connected network is refused by the kernel.
    route.gateway = *Ipv4Address::Parse("10.9.9.9");
    EXPECT_FALSE(netlink.AddRoute(route).IsOk());
  }));
}

TEST(NetlinkRoute, FlushesLearntNeighboursButKeepsStaticOnes) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const auto ping = lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "3", "192.168.1.1"});
  ASSERT_EQ(ping.exitCode, 0) << ping.output;
  lab.IpInPc({"neigh", "replace", "192.168.1.77", "lladdr", "02:00:00:00:00:77", "dev", "pc0",
              "nud", "permanent"});
  ASSERT_NE(lab.IpInPc({"neigh", "show", "dev", "pc0"}).find("192.168.1.1 "), std::string::npos);
  NETLAB_EXPECT_OK(lab.InPc([] {
    NetlinkRoute netlink;
    // The flush runs inside the namespace through netlink; the table is then read back through ip.
    EXPECT_TRUE(netlink.FlushNeighbours(static_cast<int>(if_nametoindex("pc0"))).IsOk());
  }));
  const std::string after = lab.IpInPc({"neigh", "show", "dev", "pc0"});
  EXPECT_EQ(after.find("192.168.1.1 "), std::string::npos) << after;
  EXPECT_NE(after.find("192.168.1.77"), std::string::npos) << after;
}

// A route kept by an older run may carry the lock bit of a congestion control it does not name:
// the bit is left out, since a route that holds it alone cannot be listed by `ip route show`.
// Named, the control goes out with its lock; a name the kernel could never take is refused.
TEST(NetlinkRoute, WritesNoLockBitWithoutItsMetric) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  struct Case {
    const char* destination;
    std::string congestionControl;
    bool added;
    const char* listed;
  };
  // RTAX_LOCK is a bitmask indexed by metric number. The mtu bit always has its value beside it,
  // the congestion bit has one only when a name is given, and the hop-limit bit has none in any
  // case.
  const unsigned locks = (1u << RTAX_MTU) | (1u << RTAX_CC_ALGO) | (1u << RTAX_HOPLIMIT);
  const std::vector<Case> cases = {
      {"10.2.0.0/16", "", true, "mtu lock 1400"},
      {"10.3.0.0/16", "reno", true, "mtu lock 1400 congctl lock reno"},
      {"10.4.0.0/16", "reno;x", false, nullptr},
  };
  // Each case adds its route inside the namespace, then checks the listing through ip, where an
  // empty listing means nothing was added.
  for (const Case& c : cases) {
    NETLAB_EXPECT_OK(lab.InPc([&] {
      NetlinkRoute netlink;
      LinkRoute route;
      route.destination = c.destination;
      route.gateway = "192.168.1.1";
      route.metrics = {{RTAX_LOCK, locks}, {RTAX_MTU, 1400}};
      route.congestionControl = c.congestionControl;
      EXPECT_EQ(netlink.AddLinkRoute(static_cast<int>(if_nametoindex("pc0")), route).IsOk(),
                c.added)
          << c.destination;
    }));
    const std::string listed = lab.IpInPc({"route", "show", c.destination});
    if (c.listed)
      EXPECT_NE(listed.find(c.listed), std::string::npos) << listed;
    else
      EXPECT_EQ(listed, "");
  }
  // A full listing must still work and include the route whose congestion-control lock went out
  // together with its name.
  EXPECT_NE(lab.IpInPc({"route", "show"}).find("10.3.0.0/16"), std::string::npos);
}
