/*
 * Exercises InterfaceSettingsStore, which keeps per-interface TCP/IP settings in a Registry rooted
 * in a temporary folder and moves them in and out as registry export files. The fixture makes a
 * fresh folder and registry for each test and removes them afterwards. StaticSettings fills every
 * field the store keeps, including IPv4 and IPv6 routes with options and metrics, so a round trip
 * that drops any of them fails equality. Imports are checked for exact results on a file written
 * the way Windows writes it, and for whole-file refusal of anything else, after which the saved
 * settings must still load unchanged.
 */
#include "Platform/netcfg/InterfaceSettings.h"
#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/win/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/socket.h>

using namespace platform::netcfg;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the buffer must be writable and the created name is
    // read back from it.
    char folder[] = "/tmp/netcfg-store-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    registry_ = std::make_unique<platform::win::Registry>(folder_ / "registry");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name) << text;
  }

  static InterfaceSettings StaticSettings() {
    InterfaceSettings s;
    s.addresses = {{*Ipv4Address::Parse("192.168.1.33"), *Ipv4Address::Parse("255.255.255.0")},
                   {*Ipv4Address::Parse("10.0.0.2"), *Ipv4Address::Parse("255.0.0.0")}};
    // A broadcast is keyed by an address that also appears in addresses; an import naming a
    // broadcast for an address the settings lack is refused, as the refusal test shows.
    s.broadcasts = {{*Ipv4Address::Parse("192.168.1.33"), Ipv4Address()}};  // none
    s.gateways = {*Ipv4Address::Parse("192.168.1.1")};
    s.nameServers = {*Ipv4Address::Parse("192.168.1.1"), *Ipv4Address::Parse("8.8.8.8")};
    StoredRoute viaGateway;
    viaGateway.destination = "10.9.0.0/16";
    viaGateway.gateway = "192.168.1.1";
    viaGateway.protocol = 3;
    StoredRoute onLinkWithSource = viaGateway;
    onLinkWithSource.destination = "172.16.5.0/24";
    onLinkWithSource.gateway = "10.200.0.1";
    onLinkWithSource.onLink = true;
    onLinkWithSource.source = "192.168.1.33";
    onLinkWithSource.metric = 100;
    onLinkWithSource.table = 100;
    // Metric keys are kernel RTAX numbers: 1 is lock, 2 is mtu and 8 is advmss. The lock value is
    // a bitmask indexed by those numbers, so 1u << 2 locks the mtu.
    onLinkWithSource.metrics = {{1, 1u << 2}, {2, 1400}, {8, 1360}};  // mtu lock 1400 advmss 1360
    StoredRoute ipv6Default;
    ipv6Default.family = AF_INET6;
    ipv6Default.destination = "::/0";
    ipv6Default.gateway = "2001:db8::1";
    ipv6Default.metric = 1024;
    // Bit 16 is the congestion-control attribute, locking the control named in congestionControl.
    ipv6Default.metrics = {{1, 1u << 16}};  // congctl lock reno
    ipv6Default.congestionControl = "reno";
    s.routes = {viaGateway, onLinkWithSource, ipv6Default};
    s.ipv6Addresses = {"2001:db8::2/64"};
    s.neighbours = {{"192.168.1.7", "02:00:00:00:00:07"}, {"2001:db8::7", "02:00:00:00:00:08"}};
    return s;
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::win::Registry> registry_;
  // Every test stores under the GUID derived from pc0, which is the interface kKey names.
  const std::string guid_ = InterfaceGuid("pc0");
};

// Each import file starts with the registry export header and uses CRLF line ends, as the Windows
// registry editor writes them.
const char* const kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey =
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{70633000-0000-0000-0000-000000000000}]\r\n";

}  // namespace

TEST_F(SettingsStoreTest, SavesLoadsAndRoundTripsThroughAnExport) {
  InterfaceSettingsStore store(*registry_);
  // Load tells an interface with nothing stored (an OK status holding an empty optional) apart
  // from a failed read.
  auto missing = store.Load(guid_);
  ASSERT_TRUE(missing.IsOk());
  EXPECT_FALSE(missing.value().has_value());

  ASSERT_TRUE(store.Save(guid_, StaticSettings()).IsOk());
  auto loaded = store.Load(guid_);
  ASSERT_TRUE(loaded.IsOk()) << loaded.Status().Message();
  EXPECT_EQ(loaded.value(), StaticSettings());

  // The export taken here outlives overwriting the store with a DHCP-only value, so the later
  // import proves the file alone restores every field.
  ASSERT_TRUE(store.ExportTo(guid_, folder_ / guid_).IsOk());
  InterfaceSettings dhcp;
  dhcp.enableDhcp = true;
  dhcp.dhcpServer = *Ipv4Address::Parse("192.168.1.1");
  ASSERT_TRUE(store.Save(guid_, dhcp).IsOk());
  EXPECT_EQ(store.Load(guid_).value(), dhcp);

  const Status imported = store.ImportFrom(guid_, folder_ / guid_);
  ASSERT_TRUE(imported.IsOk()) << imported.Message();
  EXPECT_EQ(store.Load(guid_).value(), StaticSettings());
}

// Also a route written before its table, protocol and scope were kept: it reads as the static
// main-table route it was added as.
TEST_F(SettingsStoreTest, ReadsCommaSeparatedStringsAsWindowsWritesThem) {
  // hex(7) is the registry export form of a multi-string value, given as UTF-16LE bytes, while
  // NameServer is one comma-separated string.
  WriteFile("plain",
            std::string(kHeader) + kKey +
                "\"EnableDHCP\"=dword:00000000\r\n\"IPAddress\"=\"192.168.1.33\"\r\n"
                "\"SubnetMask\"=\"255.255.255.0\"\r\n\"DefaultGateway\"=\"192.168.1.1\"\r\n"
                "\"NameServer\"=\"192.168.1.1,8.8.4.4\"\r\n"
                "\"Routes\"=hex(7):31,00,30,00,2e,00,39,00,2e,00,30,00,2e,00,30,00,2f,00,31,00,36,"
                "00,20,00,31,00,"
                "39,00,32,00,2e,00,31,00,36,00,38,00,2e,00,31,00,2e,00,31,00,20,00,35,00,00,00,00,"
                "00\r\n");
  InterfaceSettingsStore store(*registry_);
  const Status imported = store.ImportFrom(guid_, folder_ / "plain");
  ASSERT_TRUE(imported.IsOk()) << imported.Message();
  // The optional inside the loaded result is asserted before use, since a successful import could
  // still leave nothing stored.
  const auto loaded = store.Load(guid_).value();
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->enableDhcp);
  ASSERT_EQ(loaded->addresses.size(), 1u);
  EXPECT_EQ(loaded->addresses[0].first.ToString(), "192.168.1.33");
  EXPECT_EQ(loaded->nameServers, (std::vector<Ipv4Address>{*Ipv4Address::Parse("192.168.1.1"),
                                                           *Ipv4Address::Parse("8.8.4.4")}));
  StoredRoute route;  // "10.9.0.0/16 192.168.1.1 5"
  route.destination = "10.9.0.0/16";
  route.gateway = "192.168.1.1";
  route.metric = 5;
  EXPECT_EQ(loaded->routes, std::vector<StoredRoute>{route});
}

// A settings file is only ever the one key of its interface with the known values; anything
// else is refused whole and the stored settings stay as they were.
TEST_F(SettingsStoreTest, RefusesFilesThatHoldMoreOrOtherThanTheSettings) {
  InterfaceSettingsStore store(*registry_);
  ASSERT_TRUE(store.Save(guid_, StaticSettings()).IsOk());
  // The extra key comes after a valid interface key, so refusing it shows the whole file is
  // rejected, not only the part after the good key.
  const std::string otherKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Evil]\r\n\"Run\"=\"x\"\r\n";
  // Each case breaks a single rule. The rules cover the file's shape (header, one key, this
  // interface, no deletion), value names and types, and address-and-mask pairing. For routes: a
  // metric, a network aligned to its prefix, one family, known options with values, scope up to
  // 255, a prefix within the family, kernel-known metric numbers, and one validly named congestion
  // control. Neighbour link addresses, broadcast entries and IPv6 prefixes are covered too.
  const std::pair<const char*, std::string> cases[] = {
      {"another key",
       std::string(kHeader) + kKey + "\"EnableDHCP\"=dword:00000001\r\n\r\n" + otherKey},
      {"another interface",
       std::string(kHeader) +
           "[HKEY_LOCAL_"
           "MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
           "{70633100-0000-0000-0000-000000000000}]\r\n\"EnableDHCP\"=dword:00000001\r\n"},
      {"an unknown value", std::string(kHeader) + kKey + "\"Run\"=\"/bin/sh\"\r\n"},
      {"a key deletion", std::string(kHeader) + "[-" + kKey.substr(1)},
      {"not an address",
       std::string(kHeader) + kKey +
           "\"IPAddress\"=\"192.168.1.333\"\r\n\"SubnetMask\"=\"255.255.255.0\"\r\n"},
      {"unpaired masks", std::string(kHeader) + kKey + "\"IPAddress\"=\"192.168.1.3\"\r\n"},
      {"a broken mask", std::string(kHeader) + kKey +
                            "\"IPAddress\"=\"192.168.1.3\"\r\n\"SubnetMask\"=\"255.0.255.0\"\r\n"},
      {"a wrong type", std::string(kHeader) + kKey + "\"EnableDHCP\"=\"1\"\r\n"},
      {"a route without a metric",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1\"\r\n"},
      {"a route that is no network",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.1/16 192.168.1.1 0\"\r\n"},
      {"a route of two families",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 2001:db8::1 0\"\r\n"},
      {"an unknown route option",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 via 2\"\r\n"},
      {"a route option without value",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 table\"\r\n"},
      {"a route scope too large",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 scope 256\"\r\n"},
      {"an IPv6 route that is no network",
       std::string(kHeader) + kKey + "\"Routes\"=\"2001:db8::1/64 :: 0\"\r\n"},
      {"a neighbour without link address",
       std::string(kHeader) + kKey + "\"Neighbours\"=\"192.168.1.7\"\r\n"},
      {"a neighbour with a broken link address",
       std::string(kHeader) + kKey + "\"Neighbours\"=\"192.168.1.7 02:0g:00\"\r\n"},
      {"a route metric without value",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 rtax 2\"\r\n"},
      {"a route metric the kernel has not",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 rtax 99 1\"\r\n"},
      {"a route's congestion control as a number",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 rtax 16 1\"\r\n"},
      {"a congestion control that is no name",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 congctl reno;x\"\r\n"},
      {"a congestion control without name",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 congctl\"\r\n"},
      {"a congestion control twice",
       std::string(kHeader) + kKey +
           "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 congctl reno congctl cubic\"\r\n"},
      {"a broadcast of an address the settings lack",
       std::string(kHeader) + kKey +
           "\"IPAddress\"=\"192.168.1.3\"\r\n\"SubnetMask\"=\"255.255.255.0\"\r\n"
           "\"Broadcast\"=\"192.168.1.4 0.0.0.0\"\r\n"},
      {"a broadcast that is no address",
       std::string(kHeader) + kKey +
           "\"IPAddress\"=\"192.168.1.3\"\r\n\"SubnetMask\"=\"255.255.255.0\"\r\n"
           "\"Broadcast\"=\"192.168.1.3 none\"\r\n"},
      {"a route metric twice",
       std::string(kHeader) + kKey +
           "\"Routes\"=\"10.9.0.0/16 192.168.1.1 0 rtax 2 1 rtax 2 9\"\r\n"},
      {"a route prefix too long",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/33 192.168.1.1 0\"\r\n"},
      {"a route with text for a metric",
       std::string(kHeader) + kKey + "\"Routes\"=\"10.9.0.0/16 192.168.1.1 -1\"\r\n"},
      {"not an IPv6 address",
       std::string(kHeader) + kKey + "\"IPv6Address\"=\"2001:db8::g/64\"\r\n"},
      {"an IPv6 address without a prefix",
       std::string(kHeader) + kKey + "\"IPv6Address\"=\"2001:db8::2\"\r\n"},
      {"an IPv6 prefix too long",
       std::string(kHeader) + kKey + "\"IPv6Address\"=\"2001:db8::2/129\"\r\n"},
      {"no settings at all", std::string(kHeader)},
      {"not a registry file", "EnableDHCP=1\n"},
  };
  for (const auto& [what, text] : cases) {
    WriteFile("hostile", text);
    EXPECT_FALSE(store.ImportFrom(guid_, folder_ / "hostile").IsOk()) << what;
    // Loading after each refusal proves a rejected import wrote nothing, not even values that
    // stood before the offending line.
    EXPECT_EQ(store.Load(guid_).value(), StaticSettings()) << what;
  }
  // A missing file, and GUIDs that are not braced GUIDs, fail on import and on save alike.
  EXPECT_FALSE(store.ImportFrom(guid_, folder_ / "missing").IsOk());
  EXPECT_FALSE(store.ImportFrom("../x", folder_ / "hostile").IsOk());
  EXPECT_FALSE(store.Save("{\"x\"}", StaticSettings()).IsOk());
}
