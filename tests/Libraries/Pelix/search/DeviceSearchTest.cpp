#include "Libraries/Pelix/search/DeviceSearch.h"

#include "tests/Libraries/Pelix/search/FakeSearchHost.h"

#include "Platform/win/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace pelix::search {
namespace {

using testing::FakeSearchHost;
using testing::Ip;
using testing::Mac;
using testing::WiredIface;

// A /24 mask, used for every interface address in these tests.
const Ipv4Address kMask24 = kClassCMask;

// Fixture shared by most tests. The failure-path table builds its own host and search for each
// case, so no case sees another's state.
class DeviceSearchTest : public ::testing::Test {
 protected:
  // search keeps a reference to host. This only works because host is declared before search and
  // so is constructed first.
  DeviceSearchTest() : search(host) {
    // Counts progress callbacks so tests can check that the engine reports progress while it
    // works.
    search.progress = [this] { ++progress; };
    // Logging is on so the engine's own log lines reach the fake's log and can be checked with
    // Logged.
    search.writeLog = true;
    // This fixed default network is what the engine probes in every fixture test, unless an
    // interface or DHCP server adds more.
    search.AddDefaultAddress("192.168.1.1", "255.255.255.0");
  }
  std::string Result(const char* section, const char* key) {
    return platform::win::IniFile(ResultFileIn(host.HostDirectory()))
        .ReadString(section, key, "<none>");
  }

  // Declared before search; see the constructor.
  FakeSearchHost host;
  DeviceSearch search;
  // Raised by the progress callback.
  int progress = 0;
};

// A new search is in manual mode and limited to the default address, with no DHCP discovery, no
// log and no port time-out. Its node list is empty, so EOF holds at once.
TEST_F(DeviceSearchTest, NewObjectDefaults) {
  DeviceSearch fresh(host);
  EXPECT_FALSE(fresh.autoMode);
  EXPECT_TRUE(fresh.defaultOnly);
  EXPECT_FALSE(fresh.discoverDhcp);
  EXPECT_FALSE(fresh.writeLog);
  EXPECT_EQ(fresh.timeOutPortScan, 0u);
  EXPECT_TRUE(fresh.EofNode());
  EXPECT_EQ(fresh.FirstNode(), nullptr);
}

TEST_F(DeviceSearchTest, DeviceInTheInterfacesNetworkIsFoundWithoutTemporaryAddress) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");

  EXPECT_EQ(search.Execute2(), kAdsOk);

  ASSERT_EQ(search.LastNetworks().size(), 1u);  // the interface's own entry was a duplicate
  EXPECT_EQ(search.LastNetworks()[0].origin, NetworkOrigin::Fixed);
  EXPECT_TRUE(host.added.empty());
  const CNetNode* node = search.FirstNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ip.ToString(), "192.168.1.1");
  // The node carries the interface it was found on; WiredIface derives the GUID from the name.
  EXPECT_EQ(node->iface.guid, "{GUID-pc0}");
  // Node iteration: after FirstNode there is no EOF yet, and NextNode past the single node returns
  // null and sets EOF.
  EXPECT_FALSE(search.EofNode());
  EXPECT_EQ(search.NextNode(), nullptr);
  EXPECT_TRUE(search.EofNode());

  EXPECT_EQ(Result("ERROR", "ERRCODE"), "0");
  EXPECT_EQ(Result("IFACE_0", "GUID"), "{GUID-pc0}");
  EXPECT_EQ(Result("IFACE_0", "PNPID"), "ROOT\\IF_pc0&\\0");
  EXPECT_EQ(Result("PARAMS", "IFACE_0"), "{GUID-pc0}");
  EXPECT_EQ(Result("PARAMS", "IP_0"), "192.168.1.1");
  EXPECT_EQ(Result("PARAMS", "MAC_0"), "02:52:4C:00:00:01");
  EXPECT_TRUE(host.Logged("ADS_OK"));
  // More than three progress ticks are expected even for a single-node search.
  EXPECT_GT(progress, 3);
  // It names the devices of the user's network: the owner's alone.
  const auto mode = std::filesystem::status(ResultFileIn(host.HostDirectory())).permissions();
  EXPECT_EQ(mode & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(DeviceSearchTest, NetworkWithoutPcAddressGetsTheFirstFreeTemporaryAddress) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("10.9.9.2"), kMask24}})};
  host.arpAnswers["192.168.1.60"] = Mac("00:11:22:33:44:55");  // someone already holds .60

  EXPECT_EQ(search.Execute2(), kAdsOk);  // .60 itself answers the sweep
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0], "pc0 192.168.1.61/255.255.255.0");
}

TEST_F(DeviceSearchTest, RepeatedFixedAddressIsScannedOnce) {
  search.AddDefaultAddress("192.168.1.1", "255.255.255.0");
  host.interfaces = {WiredIface("pc0", 2, {{Ip("10.9.9.2"), kMask24}})};
  EXPECT_EQ(search.Execute2(), kAdsNotPresent);
  ASSERT_EQ(search.LastNetworks().size(), 2u);
  EXPECT_EQ(search.LastNetworks()[0].network.ToString(), "192.168.1.0");
  EXPECT_EQ(search.LastNetworks()[1].network.ToString(), "10.9.9.0");
}

TEST_F(DeviceSearchTest, DhcpServersAddTheirNetworks) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  host.dhcpServers = {{Ip("172.16.5.1"), Mac("02:52:4C:00:00:09"), {}, Ip("255.255.0.0"), {}}};
  host.arpAnswers["172.16.0.1"] = Mac("02:52:4C:00:00:09");
  EXPECT_EQ(search.Execute2(), kAdsOk);
  ASSERT_EQ(search.LastNetworks().size(), 2u);
  EXPECT_EQ(search.LastNetworks()[1].origin, NetworkOrigin::DhcpServer);
  EXPECT_EQ(search.LastNetworks()[1].network.ToString(), "172.16.0.0");
}

// Each failure case gets a new host and search, with the host's media list and interfaces set as
// listed. Every failure must write its code as ERRCODE, leave out the PARAMS section, give no
// nodes and switch nothing off.
TEST_F(DeviceSearchTest, ResultCodesOfTheFailurePaths) {
  IfaceRecord wifi = WiredIface("wlan0", 3, {{Ip("192.168.5.2"), kMask24}});
  wifi.mediaSubType = kMediaWireless;
  const struct {
    const char* name;
    bool autoMode;
    std::vector<IfaceRecord> interfaces;
    std::vector<std::uint32_t> media;
    std::uint32_t code;
    const char* logged;
  } cases[] = {
      {"no wired adapter, automatic",
       true,
       {},
       {kMediaWireless},
       kAdsEtherAdapNotPresent,
       "ADS_ETHER_ADAP_NOT_PRESENT"},
      {"no interface, manual", false, {}, {}, kAdsIfaceNotActive, "ADS_IFACE_NOT_ACTIVE"},
      {"no interface, automatic",
       true,
       {},
       {kMediaWired},
       kAdsIfaceNotActive,
       "ADS_IFACE_NOT_ACTIVE"},
      {"cable pulled",
       false,
       {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}}, 2)},
       {kMediaWired},
       kAdsCableNotConnected,
       "ADS_CABLE_NOT_CONNECTED/ADS_IFACE_ERROR"},
      {"only Wi-Fi up",
       false,
       {wifi},
       {kMediaWired},
       kAdsCableNotConnected,
       "ADS_CABLE_NOT_CONNECTED"},
      {"nobody answers",
       false,
       {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})},
       {kMediaWired},
       kAdsNotPresent,
       "ADS_NOT_PRESENT"},
  };
  // The fake is built per case, so each case writes its result into its own temporary folder.
  for (const auto& c : cases) {
    FakeSearchHost fake;
    fake.interfaces = c.interfaces;
    fake.adapterMedia = c.media;
    DeviceSearch s(fake);
    s.writeLog = true;
    s.autoMode = c.autoMode;
    s.AddDefaultAddress("192.168.1.1", "255.255.255.0");
    EXPECT_EQ(s.Execute2(), c.code) << c.name;
    EXPECT_TRUE(fake.Logged(c.logged)) << c.name;
    EXPECT_EQ(platform::win::IniFile(ResultFileIn(fake.HostDirectory()))
                  .ReadString("ERROR", "ERRCODE", ""),
              std::to_string(c.code))
        << c.name;
    EXPECT_FALSE(platform::win::IniFile(ResultFileIn(fake.HostDirectory())).SectionExists("PARAMS"))
        << c.name;
    EXPECT_EQ(s.FirstNode(), nullptr) << c.name;
    EXPECT_TRUE(s.EofNode()) << c.name;
    EXPECT_TRUE(fake.switchedOff.empty())
        << c.name;  // Wi-Fi is switched off only after the cable test
  }
}

// With the port filter on, a device that answers ARP but has no open port is dropped. Adding .1 to
// openPorts on the same search object then gives OK, which shows that a second Execute2 starts
// again.
TEST_F(DeviceSearchTest, PortFilterWithoutOpenPortGivesNotPresent) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  search.portFilter = true;
  EXPECT_EQ(search.Execute2(), kAdsNotPresent);
  EXPECT_TRUE(host.Logged("nADS_NOT_PRESENT"));

  host.openPorts = {"192.168.1.1"};
  EXPECT_EQ(search.Execute2(), kAdsOk);
}

// The first run keeps both nodes. With the maker filter on, only the MAC with the 02:52:4C prefix
// that the fake treats as the maker's is left.
TEST_F(DeviceSearchTest, MakerFilterKeepsOnlyMakerPrefixes) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  host.arpAnswers["192.168.1.7"] = Mac("00:11:22:33:44:55");
  EXPECT_EQ(search.Execute2(), kAdsOk);
  EXPECT_EQ(search.Nodes().size(), 2u);
  search.filterOrvek = true;
  EXPECT_EQ(search.Execute2(), kAdsOk);
  ASSERT_EQ(search.Nodes().size(), 1u);
  EXPECT_EQ(FormatMac(search.Nodes()[0].mac), "02:52:4C:00:00:01");
}

// Turning writeLog off silences only the engine's own mode lines. The start and interface-refresh
// lines are logged either way.
TEST_F(DeviceSearchTest, SearchLogLinesOfItsOwnFollowTheSwitch) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  search.writeLog = false;
  search.Execute2();
  EXPECT_FALSE(host.Logged("ADS_MANUAL_MODE_DEVICE_SEARCH"));
  EXPECT_TRUE(host.Logged("START_DEVICE_SEARCH"));
  EXPECT_TRUE(host.Logged("REFRESH_INTERFAICES_LIST"));
}

// Both wired interfaces are recorded. Only the static pc0 is switched to DHCP, because pc1 already
// has DHCP on. allAdaptersOn shows up as the fake's "all wired on" line.
TEST_F(DeviceSearchTest,
       AutomaticModeRecordsInterfacesAndSwitchesStaticWiredToDhcpWhenAServerAnswers) {
  IfaceRecord dhcp = WiredIface("pc1", 3, {{Ip("192.168.7.2"), kMask24}});
  dhcp.dhcpEnabled = true;
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}}), dhcp};
  host.dhcpServers = {{Ip("192.168.1.1"), Mac("02:52:4C:00:00:01"), {}, kMask24, {}}};
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  search.autoMode = true;
  search.allAdaptersOn = true;
  EXPECT_EQ(search.Execute2(), kAdsOk);
  EXPECT_EQ(host.recordedOn, (std::vector<std::string>{"pc0", "pc1"}));
  EXPECT_EQ(host.switchedToDhcp, (std::vector<std::string>{"pc0"}));
  EXPECT_TRUE(host.Logged("fake: all wired on"));
  EXPECT_TRUE(host.Logged("ADS_AUTO_MODE_DEVICE_SEARCH"));
  // The fake's Sleep returns at once, so these ticks come from the engine's calls around its
  // pauses, not from real waiting.
  EXPECT_GE(progress, 14);  // kept alive through the pauses
}

// A running Wi-Fi interface next to a wired one is switched off. The failure table shows this
// never happens when the cable test fails.
TEST_F(DeviceSearchTest, OperationalWifiIsSwitchedOffAfterTheCableTest) {
  IfaceRecord wifi = WiredIface("wlan0", 3, {{Ip("192.168.5.2"), kMask24}});
  wifi.mediaSubType = kMediaWireless;
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}}), wifi};
  search.Execute2();
  EXPECT_EQ(host.switchedOff, (std::vector<std::string>{"wlan0"}));
}

// A second run on the same host overwrites the first result. ERRCODE becomes 1 and IP_0 from the
// earlier success is gone.
TEST_F(DeviceSearchTest, ResultFileOfAnEarlierSearchIsReplaced) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}})};
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  EXPECT_EQ(search.Execute2(), kAdsOk);
  host.arpAnswers.clear();
  EXPECT_EQ(search.Execute2(), kAdsNotPresent);
  EXPECT_EQ(Result("ERROR", "ERRCODE"), "1");
  EXPECT_EQ(Result("PARAMS", "IP_0"), "<none>");
}

// pc0 gets no storage answers, pc1 does, and the search stops there. pc2's NAS-200 is never
// collected, so only one NAS node is left.
TEST_F(DeviceSearchTest, StorageSearchStopsAtTheFirstInterfaceWithAnswers) {
  host.interfaces = {WiredIface("pc0", 2, {{Ip("192.168.1.33"), kMask24}}),
                     WiredIface("pc1", 3, {{Ip("192.168.2.33"), kMask24}}),
                     WiredIface("pc2", 4, {{Ip("192.168.3.33"), kMask24}})};
  host.nasAnswers["pc1"] = {{Ip("192.168.2.9"), Mac("02:52:4C:00:00:09"), {}, {}, "NAS-100"}};
  host.nasAnswers["pc2"] = {{Ip("192.168.3.9"), Mac("02:52:4C:00:00:0A"), {}, {}, "NAS-200"}};
  search.ExecuteSearchNAS();
  const CNetNode* node = search.NasFirstNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->comment, "NAS-100");
  EXPECT_EQ(search.NasNextNode(), nullptr);
  EXPECT_TRUE(search.NasEofNode());
  EXPECT_TRUE(host.Logged("NAS FOUND!!!!!"));
}

}  // namespace
}  // namespace pelix::search
