/*
 * Runs the core adapter code against FakePcNetwork, a scripted PC, inside a TempHostDir whose log
 * file the tests read back. Covers switching connections by device id and the status codes that
 * switching returns. Also covers the adapter list's hardware-id filter and cursor, address and DNS
 * lookup on interfaces, and the dial-up check that prints to stdout.
 */
#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CheckPpp.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "tests/Libraries/Pelix/core/FakePcNetwork.h"
#include "tests/Libraries/Pelix/TempHostDir.h"

#include <gtest/gtest.h>

using namespace pelix;
using namespace pelix::core;
using pelix::test::FakePcNetwork;
using pelix::test::TempHostDir;

// Only the adapter matching the id is switched. The second call fails because the state would not
// change, and the log records the adapter name, the failure text between CRLF pairs and the id.
TEST(ConnectionSwitch, SwitchesByInstanceIdAndReportsAnUnchangedState) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3);
  EXPECT_EQ(DisableEnableConnections(net, "IF_pc1&", false), kStatusOk);
  EXPECT_FALSE(net.Find("pc1")->up);
  EXPECT_TRUE(net.Find("pc0")->up);
  // Already off: the state does not change, which is a failure worth a log line.
  EXPECT_EQ(DisableEnableConnections(net, "IF_pc1&", false), kStatusFailed);
  std::string log = host.Read("logads.txt");
  EXPECT_NE(log.find("Disabling adapter : pc1"), std::string::npos);
  EXPECT_NE(log.find("\r\nCould not enable or disable adapter!\r\n"), std::string::npos);
  EXPECT_NE(log.find("PnPDeviceId : IF_pc1&"), std::string::npos);
}

// An unknown or empty id returns kStatusNotFound before any call reaches the fake network, so
// net.calls stays empty.
TEST(ConnectionSwitch, UnknownOrEmptyIdSwitchesNothing) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3);
  EXPECT_EQ(DisableEnableConnections(net, "PCI\\NOSUCH", false), kStatusNotFound);
  EXPECT_EQ(DisableEnableConnections(net, "", false), kStatusNotFound);
  EXPECT_TRUE(net.calls.empty());
  EXPECT_TRUE(net.Find("pc0")->up && net.Find("pc1")->up);
  // An adapter whose id could not be read switches nothing either.
  CEthAdapterList empty;
  // Current() on an empty list still yields an entry, and its id is what gets passed.
  empty.First();
  EXPECT_EQ(DisableEnableConnections(net, empty.Current().pnpDeviceId, false), kStatusNotFound);
}

TEST(AdapterList, PrefixFilterAndCursorKeepingTheLastEntry) {
  struct Case {
    const char* id;
    bool listed;
  } cases[] = {{"PCI\\IF_eth0&", true},
               {"USB\\IF_usb0&", true},
               {"ROOT\\IF_veth0&", true},
               {"BTH\\IF_bnep0&", true},
               {"ACPI\\NVNET_01", true},
               {"SW\\IF_x&", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(CEthAdapterList::IsListedHardwareId(c.id), c.listed) << c.id;

  TempHostDir host;
  FakePcNetwork net;
  // Load keeps the id only up to its second backslash, so "PCI\IF_eth0&\0000:02:00.0" is listed as
  // "PCI\IF_eth0&".
  net.Add("eth0", 2, "192.168.1.33").pnp = "PCI\\IF_eth0&\\0000:02:00.0";
  net.Add("wlan0", 3, {}, 2).pnp = "USB\\IF_wlan0&\\1-1";
  CEthAdapterList list;
  list.Load(net);
  list.First();
  ASSERT_FALSE(list.Eof());
  EXPECT_EQ(list.Current().pnpDeviceId, "PCI\\IF_eth0&");
  // eth0 was added without a fourth argument and reads 1; wlan0 was added with 2 and reads 2.
  EXPECT_EQ(list.Current().mediaSubType, 1u);
  EXPECT_EQ(list.Current().name, "");
  list.Next();
  EXPECT_EQ(list.Current().mediaSubType, 2u);
  list.Next();
  EXPECT_TRUE(list.Eof());
  EXPECT_EQ(list.Current().pnpDeviceId, "USB\\IF_wlan0&");  // past the end: the last entry stays
  EXPECT_NE(host.Read("logads.txt").find("HardvareID: PCI\\IF_eth0&"), std::string::npos);
}

TEST(PcAddresses, FindLocalAndDns) {
  FakePcNetwork net;
  auto& pc0 = net.Add("pc0", 2, "192.168.1.5");
  pc0.dns = {Ipv4Address::ParseLenient("192.168.1.1"), Ipv4Address::ParseLenient("8.8.8.8")};
  net.Add("pc1", 3, "10.0.0.4");
  CNetIfaceList list;
  list.RefreshInterfaces(net);
  CNetIface& iface = list.Items().at(0);

  // On a miss, found.first becomes the target's network with the last byte zero while found.second
  // keeps the mask passed in. On a hit, both are replaced by pc0's address and mask.
  std::pair<Ipv4Address, Ipv4Address> found{Ipv4Address(), Ipv4Address(255, 255, 0, 0)};
  EXPECT_FALSE(iface.FindAddressInNetwork(net, Ipv4Address::ParseLenient("10.0.0.7"), found));
  EXPECT_EQ(found.first.ToString(), "10.0.0.0");
  EXPECT_EQ(found.second.ToString(), "255.255.0.0");
  EXPECT_TRUE(iface.FindAddressInNetwork(net, Ipv4Address::ParseLenient("192.168.1.200"), found));
  EXPECT_EQ(found.first.ToString(), "192.168.1.5");
  EXPECT_EQ(found.second.ToString(), "255.255.255.0");

  EXPECT_TRUE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("10.0.0.4")));
  EXPECT_FALSE(CNetIface::IsLocalAddress(net, Ipv4Address::ParseLenient("10.0.0.5")));

  iface.LoadDnsServers(net);
  ASSERT_EQ(iface.DnsServers().size(), 2u);
  EXPECT_EQ(iface.DnsServers()[1].ToString(), "8.8.8.8");
  list.Items().at(1).LoadDnsServers(net);
  EXPECT_TRUE(list.Items().at(1).DnsServers().empty());
}

// The first connection typed exactly "VPN" or "vpn" gives 1 and "PPPoE" gives 2. Other types are
// passed over, so "modem" then "PPPoE" gives 2, while "Vpn" and no connections give 0. The header
// line is printed on every successful call, and a failing enumeration returns 0 with its error
// line instead.
TEST(PppCheck, FirstVpnOrPppoeConnectionDecides) {
  struct Case {
    std::vector<std::string> types;
    uint32_t kind;
  } cases[] = {{{}, 0},      {{"PPPoE"}, 2}, {{"VPN", "PPPoE"}, 1},
               {{"vpn"}, 1}, {{"Vpn"}, 0},   {{"modem", "PPPoE"}, 2}};
  for (const auto& c : cases) {
    FakePcNetwork net;
    for (const auto& t : c.types) net.dialup.push_back({"conn", t});
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPpp(net), c.kind);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The following RAS connections are currently active\n\n");
  }
  FakePcNetwork failing;
  failing.dialupFails = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckPpp(failing), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RasEnumConnections failed: Error = 632\n");
}
