/*
 * Unit tests for InterfaceInventory, run against a FakeSearchHost that stands in for the machine's
 * adapters, ARP replies, open ports, DNS lists and DHCP servers. The inventory walks several
 * cursors: one over interfaces, and for the current interface one each over addresses, DNS
 * servers, scanned networks and the nodes found in a network. Every test calls IfaceFirst before
 * touching the other cursors, and a network scan follows the order NetInit, add networks, NetScan,
 * NetFirst, NetNodeFirst. The checks cover what the cursors skip, where they rest past the end,
 * and what the inventory asks the fake host to add.
 */
#include "Libraries/Pelix/search/InterfaceInventory.h"

#include "tests/Libraries/Pelix/search/FakeSearchHost.h"

#include <gtest/gtest.h>

namespace pelix::search {
namespace {

using testing::FakeSearchHost;
using testing::Ip;
using testing::Mac;
using testing::WiredIface;

class IfaceInventoryTest : public ::testing::Test {
 protected:
  // The inventory is constructed before the body fills host.interfaces, and EmptyPcGivesEofAtOnce
  // clears that list even later. These tests therefore rely on IfaceFirst reading the host's list
  // when it is called. The fixture leaves pc0 wired with two class C addresses, wlan0 wireless
  // with neither address nor MAC, and pc1 wired with one address but no MAC.
  IfaceInventoryTest() : inventory(host, nullptr) {
    IfaceRecord wifiWithoutMac = WiredIface("wlan0", 3, {});
    wifiWithoutMac.mediaSubType = kMediaWireless;
    wifiWithoutMac.mac = {};
    IfaceRecord wiredWithoutMac = WiredIface("pc1", 4, {{Ip("10.0.0.2"), Ip("255.0.0.0")}});
    wiredWithoutMac.mac = {};
    host.interfaces = {
        WiredIface("pc0", 2, {{Ip("192.168.1.33"), kClassCMask}, {Ip("10.9.9.2"), kClassCMask}}),
        wifiWithoutMac, wiredWithoutMac};
  }
  // host must stay declared before inventory, because members are initialised in declaration order
  // and inventory is built from host.
  FakeSearchHost host;
  InterfaceInventory inventory;
};

TEST_F(IfaceInventoryTest, EmptyPcGivesEofAtOnce) {
  host.interfaces.clear();
  inventory.IfaceFirst();
  EXPECT_TRUE(inventory.IfaceEof());
  // With no interfaces, Current() still returns a record, and that record's name is empty.
  EXPECT_EQ(inventory.Current().name, "");
}

// wlan0 sits between pc0 and pc1 in the list yet is never visited. The test expects three host
// flushes, one for each of the three cursor calls.
TEST_F(IfaceInventoryTest, InterfaceCursorSkipsWifiWithoutMacAndKeepsTheLastPastTheEnd) {
  inventory.IfaceFirst();
  ASSERT_FALSE(inventory.IfaceEof());
  EXPECT_EQ(inventory.Current().name, "pc0");
  inventory.IfaceNext();
  EXPECT_EQ(inventory.Current().name, "pc1");  // a wired adapter without a MAC is listed
  inventory.IfaceNext();
  EXPECT_TRUE(inventory.IfaceEof());
  EXPECT_EQ(inventory.Current().name, "pc1");
  EXPECT_EQ(host.flushes, 3);
  EXPECT_TRUE(host.Logged("Adapter Name: pc0"));
}

TEST_F(IfaceInventoryTest, AddressAndDnsCursors) {
  // The DNS list is keyed by 2, the index WiredIface gave pc0.
  host.dns[2] = {Ip("192.168.1.1"), Ip("8.8.8.8")};
  inventory.IfaceFirst();
  inventory.AddressFirst();
  EXPECT_EQ(inventory.CurrentAddress().address.ToString(), "192.168.1.33");
  inventory.AddressNext();
  EXPECT_EQ(inventory.CurrentAddress().address.ToString(), "10.9.9.2");
  inventory.AddressNext();
  EXPECT_TRUE(inventory.AddressEof());
  // Like the interface cursor, the address cursor keeps its last entry once it passes the end.
  EXPECT_EQ(inventory.CurrentAddress().address.ToString(), "10.9.9.2");

  inventory.DnsFirst();
  EXPECT_EQ(inventory.CurrentDns().ToString(), "192.168.1.1");
  inventory.DnsNext();
  EXPECT_EQ(inventory.CurrentDns().ToString(), "8.8.8.8");
  inventory.DnsNext();
  EXPECT_TRUE(inventory.DnsEof());
}

TEST_F(IfaceInventoryTest, ScanOfOneInterfaceByNetwork) {
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  host.arpAnswers["192.168.1.7"] = Mac("00:11:22:33:44:55");
  inventory.IfaceFirst();
  inventory.NetInit();
  inventory.NetAddAddressDefault("192.168.1.1", "255.255.255.0");
  inventory.NetAddAddressDefault("192.168.1.1", "255.255.255.0");
  inventory.NetAddAddressesHost();
  inventory.NetScan();

  inventory.NetFirst();
  EXPECT_EQ(inventory.CurrentNetwork().network.ToString(), "192.168.1.0");
  EXPECT_EQ(inventory.CurrentNetwork().origin, NetworkOrigin::Fixed);
  inventory.NetNodeFirst();
  ASSERT_FALSE(inventory.NetNodeEof());
  EXPECT_EQ(inventory.CurrentNode().ip.ToString(), "192.168.1.1");
  // The MAC prefix of the first node maps to a known vendor name, while the second MAC yields
  // "Unknown".
  EXPECT_EQ(inventory.NetNodeVendor(), "Orvek");
  inventory.NetNodeNext();
  EXPECT_EQ(inventory.CurrentNode().ip.ToString(), "192.168.1.7");
  EXPECT_EQ(inventory.NetNodeVendor(), "Unknown");
  inventory.NetNodeNext();
  EXPECT_TRUE(inventory.NetNodeEof());

  inventory.NetNext();
  EXPECT_EQ(inventory.CurrentNetwork().network.ToString(), "10.9.9.0");
  EXPECT_EQ(inventory.CurrentNetwork().origin, NetworkOrigin::OwnAddress);
  inventory.NetNodeFirst();
  EXPECT_TRUE(inventory.NetNodeEof());  // nobody in this network
  inventory.NetNext();
  EXPECT_TRUE(inventory.NetEof());
  EXPECT_TRUE(host.added.empty());
}

// With the telnet check on, .1 still answers ARP but is dropped because its port is not in
// openPorts, so only .7 remains.
TEST_F(IfaceInventoryTest, TelnetPortFlagFiltersTheScan) {
  host.arpAnswers["192.168.1.1"] = Mac("02:52:4C:00:00:01");
  host.arpAnswers["192.168.1.7"] = Mac("00:11:22:33:44:55");
  host.openPorts = {"192.168.1.7"};
  inventory.IfaceFirst();
  inventory.SetCheckTelnetPort(true);
  inventory.NetInit();
  inventory.NetAddAddressDefault("192.168.1.0", "255.255.255.0");
  inventory.NetScan();
  inventory.NetFirst();
  inventory.NetNodeFirst();
  EXPECT_EQ(inventory.CurrentNode().ip.ToString(), "192.168.1.7");
  inventory.NetNodeNext();
  EXPECT_TRUE(inventory.NetNodeEof());
}

TEST_F(IfaceInventoryTest, AddIpOnlyOutsideTheInterfacesNetworks) {
  inventory.IfaceFirst();
  inventory.AddIP("192.168.1.60", "255.255.255.0");
  EXPECT_TRUE(host.added.empty());
  inventory.AddIP("172.16.1.60", "255.255.255.0");
  EXPECT_EQ(host.added, (std::vector<std::string>{"pc0 172.16.1.60/255.255.255.0"}));
}

TEST_F(IfaceInventoryTest, UnusedAddressSkipsTakenAndLocalOnes) {
  host.arpAnswers["192.168.1.34"] = Mac("00:11:22:33:44:55");
  inventory.IfaceFirst();
  EXPECT_EQ(inventory.GetUnusedIP("192.168.1.77", 33), "192.168.1.35");  // .33 is ours, .34 answers
  for (int h = 40; h < 46; ++h)
    host.arpAnswers["192.168.1." + std::to_string(h)] = Mac("00:11:22:33:44:56");
  EXPECT_EQ(inventory.GetUnusedIP("192.168.1.0", 40), "0.0.0.0");
  EXPECT_EQ(inventory.GetUnusedIP("192.168.1.0", 255), "0.0.0.0");
}

// CheckServerDHCP turns true only once the host reports a DHCP server.
TEST_F(IfaceInventoryTest, DhcpServerCheck) {
  inventory.IfaceFirst();
  EXPECT_FALSE(inventory.CheckServerDHCP());
  host.dhcpServers = {{Ip("192.168.1.1"), Mac("02:52:4C:00:00:01"), {}, kClassCMask, {}}};
  EXPECT_TRUE(inventory.CheckServerDHCP());
}

}  // namespace
}  // namespace pelix::search
