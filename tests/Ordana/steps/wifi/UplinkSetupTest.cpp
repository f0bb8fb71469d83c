// The Wi-Fi uplink set-up (TSA_WAN_WLAN_SETUP) against a simulated router on loopback with a model
// database of the test's own: the lines of each way of connecting in the order the router gets
// them, the security line by code and key, the provider's gateway read from the route list and
// the routes written through it, and a router that is gone, drops the line or gets a value no
// console line can take. No password or key reaches the log.

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <functional>
#include <sstream>

#include "Ordana/engine/TemplateValues.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/wifi/UplinkModel.h"

namespace uplink_setup_test {

using uplinktest::UplinkRig;

const std::vector<std::string> kOutcomes = {"OK", "ConnectError"};
const char* const kKey = "Ab$cd1234";
const char* const kPppoePassword = "Pa55$word";
const char* const kVpnPassword = "Vpn#pass1";
const char* const kDot1xPassword = "Dot1x!pw";

void Network(TSetup& s, uint8_t security = 5, const std::string& key = kKey) {
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Band = 2;
  network.Channel = 6;
  network.Security = security;
  network.Key = key;
  s.CurrentWlan = network;
}

void Static(TSetup& s) {
  TWLAN_IP& ip = s.WanIpSettings;
  ip.Static = true;
  ip.Ip = "10.1.2.7";
  ip.Mask = "255.255.255.0";
  ip.Gate = "10.1.2.1";
  ip.Dns1 = "8.8.8.8";
  ip.Dns2 = "8.8.4.4";
}

void Pppoe(TSetup& s) {
  s.WanType = 1;
  s.WanPppoe.Login = "bob";
  s.WanPppoe.Password = kPppoePassword;
}

void Vpn(TSetup& s, uint8_t type, const std::string& server, uint8_t auth, bool mppe) {
  s.WanType = type;
  s.WanVpn.Server = server;
  s.WanVpn.Login = "alice";
  s.WanVpn.Password = kVpnPassword;
  s.WanVpn.AuthType = auth;
  s.WanVpn.Mppe = mppe;
}

void Dot1x(TSetup& s, uint8_t auth) {
  s.Wan8021x = true;
  s.WanType = 0;
  s.WanVpn.Login = "carol";
  s.WanVpn.Password = kDot1xPassword;
  s.WanVpn.AuthType = auth;
}

const std::vector<std::string> kLink = {"sys opmode 1", "wlan band bg", "wlan essid ExampleNet",
                                        "wlan security wpa2 Ab$cd1234", "wan clone 000000000000"};
const char* const kStaticLine = "wan ip static 10.1.2.7 255.255.255.0 10.1.2.1";
const char* const kPppoeLine = "wan pppoe dynamic bob Pa55$word auth=1 mppe=0 service=0:";
const std::vector<std::string> kClosing = {"wan save", "sys firewall on", "sys reload"};

// The lines of a set-up without routes: the link, the check that the session is still open, the
// connection, the closing lines and the reload.
std::vector<std::string> SetUpLines(const std::vector<std::string>& link,
                                    const std::vector<std::string>& connection) {
  std::vector<std::string> lines = link;
  lines.push_back("");
  lines.insert(lines.end(), connection.begin(), connection.end());
  lines.insert(lines.end(), kClosing.begin(), kClosing.end());
  return lines;
}

std::vector<std::string> StaticLink() {
  std::vector<std::string> link = kLink;
  link.push_back(kStaticLine);
  return link;
}

struct Run88 {
  StepRun run;
  std::vector<std::string> lines;
};

Run88 RunSetUp(UplinkRig& rig) {
  Run88 result{rig.rig.Run("step_wan_wlan_setup", kOutcomes), {}};
  if (result.run.outcome == std::optional<std::string>("OK"))
    rig.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(5));
  result.lines = rig.Lines();
  return result;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---- Each way of connecting ----

struct ConnectionCase {
  const char* name;
  std::function<void(TSetup&)> set;
  std::vector<std::string> link;
  std::vector<std::string> connection;
};

void PrintTo(const ConnectionCase& c, std::ostream* out) { *out << c.name; }

class Connection : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(Connection, GoesInTwoBatchesAndTheRouterReloads) {
  const ConnectionCase& c = GetParam();
  UplinkRig rig;
  Network(rig.State());
  c.set(rig.State());
  const Run88 r = RunSetUp(rig);
  EXPECT_EQ(r.run.error, "");
  ASSERT_EQ(r.run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(r.lines, SetUpLines(c.link, c.connection));
  EXPECT_EQ(r.run.waits, (std::vector<int>{4000, 90000}));

  const std::string log = rig.LogText();
  EXPECT_TRUE(Holds(log, "Telnet3_command: wlan essid ExampleNet"));
  for (const char* secret : {kKey, kPppoePassword, kVpnPassword, kDot1xPassword})
    EXPECT_FALSE(Holds(log, secret)) << secret;
  QFile stat(rig.rig.ProgramDir() + "stat.xml");
  ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Holds(stat.readAll().toStdString(), "<MasterType>WLAN</MasterType>"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Connection,
    ::testing::Values(
        // Plain IP with an automatic address takes its DNS servers automatically too.
        ConnectionCase{"PlainDynamic", [](TSetup&) {}, kLink, {"wan ip dynamic", "dns auto"}},
        ConnectionCase{"PlainDynamicWithDns",
                       [](TSetup& s) { s.WanIpSettings.Dns1 = "1.1.1.1"; },
                       kLink,
                       {"dns manual 1.1.1.1,,"}},
        ConnectionCase{"PlainStatic", Static, StaticLink(), {"dns manual 8.8.8.8,8.8.4.4,"}},
        // The connection brings the DNS servers: an empty line stands for them. A "$" in the
        // password stays in its line.
        ConnectionCase{"PppoeDynamic", Pppoe, kLink, {kPppoeLine, ""}},
        ConnectionCase{"PppoeStaticWithServiceName",
                       [](TSetup& s) {
                         Pppoe(s);
                         Static(s);
                         s.WanPppoe.SafeMode = false;
                         s.WanPppoe.UseServiceName = true;
                         s.WanPppoe.ServiceName = "isp-svc";
                       },
                       StaticLink(),
                       {"wan pppoe static 10.1.2.7/255.255.255.0/10.1.2.1 bob Pa55$word auth=0 "
                        "mppe=0 service=1:isp-svc",
                        "dns manual 8.8.8.8,8.8.4.4,"}},
        // A service name typed and then switched off is not sent.
        ConnectionCase{"PppoeServiceNameOff",
                       [](TSetup& s) {
                         Pppoe(s);
                         s.WanPppoe.ServiceName = "isp-svc";
                       },
                       kLink,
                       {kPppoeLine, ""}},
        // MS-CHAP v2 with encryption: MPPE 4; a server of four numbers goes as an address.
        ConnectionCase{"PptpDynamicToAnAddress",
                       [](TSetup& s) { Vpn(s, 2, "10.0.0.1", 3, true); },
                       kLink,
                       {"wan pptp dynamic ip 10.0.0.1 alice Vpn#pass1 auth=3 mppe=4", ""}},
        ConnectionCase{"PptpStaticToAName",
                       [](TSetup& s) {
                         Vpn(s, 2, "vpn.example.invalid", 2, false);
                         Static(s);
                       },
                       StaticLink(),
                       {"wan pptp static 10.1.2.7/255.255.255.0/10.1.2.1 url vpn.example.invalid "
                        "alice Vpn#pass1 auth=2 mppe=0",
                        "dns manual 8.8.8.8,8.8.4.4,"}},
        // A name goes as one; encryption goes only with MS-CHAP.
        ConnectionCase{"L2tpDynamicWithDns",
                       [](TSetup& s) {
                         Vpn(s, 3, "l2tp.example.org", 0, true);
                         s.WanIpSettings.Dns1 = "1.1.1.1";
                       },
                       kLink,
                       {"wan l2tp dynamic url l2tp.example.org alice Vpn#pass1 auth=0 mppe=0",
                        "dns manual 1.1.1.1,,"}},
        ConnectionCase{"L2tpStatic",
                       [](TSetup& s) {
                         Vpn(s, 3, "10.0.0.x", 4, false);
                         Static(s);
                       },
                       StaticLink(),
                       {"wan l2tp static 10.1.2.7/255.255.255.0/10.1.2.1 ip 10.0.0.x alice "
                        "Vpn#pass1 auth=4 mppe=0",
                        "dns manual 8.8.8.8,8.8.4.4,"}},
        // EAP-MD5 goes as 0; 802.1X counts as plain IP for the DNS servers.
        ConnectionCase{"Dot1xDynamicEapMd5",
                       [](TSetup& s) { Dot1x(s, 5); },
                       kLink,
                       {"wan 8021x dynamic carol Dot1x!pw auth=0", "wan ip dynamic", "dns auto"}},
        ConnectionCase{"Dot1xStatic",
                       [](TSetup& s) {
                         Dot1x(s, 2);
                         Static(s);
                       },
                       StaticLink(),
                       {"wan 8021x static 10.1.2.7/255.255.255.0/10.1.2.1 carol Dot1x!pw auth=2",
                        "dns manual 8.8.8.8,8.8.4.4,"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The security line ----

struct SecurityCase {
  const char* name;
  uint8_t security;
  std::string key;
  std::vector<std::string> lines;  // after the name line
};

void PrintTo(const SecurityCase& c, std::ostream* out) { *out << c.name; }

class Security : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(Security, FollowsTheCodeAndTheKeyLength) {
  const SecurityCase& c = GetParam();
  UplinkRig rig;
  Network(rig.State(), c.security, c.key);
  const Run88 r = RunSetUp(rig);
  ASSERT_EQ(r.run.outcome, std::optional<std::string>("OK"));
  std::vector<std::string> link = {"sys opmode 1", "wlan band bg", "wlan essid ExampleNet"};
  link.insert(link.end(), c.lines.begin(), c.lines.end());
  link.push_back("wan clone 000000000000");
  EXPECT_EQ(r.lines, SetUpLines(link, {"wan ip dynamic", "dns auto"}));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Security,
    // WEP by the key's size: 5 characters and 10 digits the 64-bit line, 13 and 26 the 128-bit one.
    ::testing::Values(
        SecurityCase{"Open", 0, "", {"wlan security none"}},
        SecurityCase{"WepOfFive", 1, "abcde", {"wlan security wep64 abcde"}},
        SecurityCase{"WepOfTenDigits", 1, "1234567890", {"wlan security wep64 1234567890"}},
        SecurityCase{"WepOfThirteen", 1, "abcdefghijklm", {"wlan security wep128 abcdefghijklm"}},
        SecurityCase{"WepOfTwentySixDigits",
                     1,
                     "0123456789abcdef0123456789",
                     {"wlan security wep128 0123456789abcdef0123456789"}},
        SecurityCase{"WpaPsk", 4, "wpa-key-1", {"wlan security wpa wpa-key-1"}},
        // A security the router has no line for: none, and the name goes once.
        SecurityCase{"Other", 6, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A key no line of the router takes as it is (a WEP key of 9 characters, a WPA key of 7) goes
// nowhere: the set-up ends before the router is reached.
TEST(UplinkSetUp, AKeyTheLinesDoNotTakeReachesNoLine) {
  for (const auto& [security, key] : {std::pair{1, "123456789"}, std::pair{5, "1234567"}}) {
    SCOPED_TRACE(key);
    UplinkRig rig;
    Network(rig.State(), static_cast<uint8_t>(security), key);
    const Run88 r = RunSetUp(rig);
    EXPECT_EQ(r.run.outcome, std::optional<std::string>("ConnectError"));
    EXPECT_EQ(rig.console->SessionCount(), 0u);
  }
}

// ---- The provider's gateway and the routes ----

const char* const kZeroGateTable =
    "Destination     Gateway         Genmask         Flags Iface\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\n"
    "0.0.0.0         0.0.0.0         0.0.0.0         U     eth1";
const char* const kNamedGateTable =
    "Destination     Gateway         Genmask         Flags Iface\n"
    "default         gw.provider     0.0.0.0         UG    eth1";
// Three routes on the LAN bridge already: six occurrences of br0 and eth1.
const char* const kListedTable =
    "10.20.30.0      0.0.0.0         255.255.255.0   U     eth1\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\n"
    "10.0.0.0        10.20.30.1      255.0.0.0       UG    br0\n"
    "172.16.0.0      10.20.30.1      255.240.0.0     UG    br0\n"
    "10.99.0.0       10.20.30.1      255.255.0.0     UG    br0\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1";

void AddRoute(TSetup& s, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  s.Routes.push_back(std::move(route));
}

void Routes(TSetup& s) {
  s.RoutesWanted = true;
  AddRoute(s, "10.0.0.0", "255.0.0.0");
  AddRoute(s, "172.16.0.0", "255.240.0.0");
}

std::vector<std::string> RouteLines(const std::string& gate) {
  return {"route add 10.0.0.0 255.0.0.0 " + gate, "route add 172.16.0.0 255.240.0.0 " + gate};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct RouteCase {
  const char* name;
  std::function<void(TSetup&)> set;
  std::vector<std::string> routeLists;
  std::vector<std::string> lines;
  std::vector<int> waits;
  std::string gate;  // WanIpSettings.Gate afterwards
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

class UplinkRouteGate : public ::testing::TestWithParam<RouteCase> {};

TEST_P(UplinkRouteGate, IsReadFromTheRouteListAndTakesTheRoutes) {
  const RouteCase& c = GetParam();
  UplinkRig rig(uplinktest::Profile(c.routeLists));
  Network(rig.State());
  Routes(rig.State());
  c.set(rig.State());
  // Routes an earlier walk wrote are not this one's.
  rig.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
  const Run88 r = RunSetUp(rig);
  EXPECT_EQ(r.run.error, "");
  ASSERT_EQ(r.run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(r.lines, c.lines);
  EXPECT_EQ(r.run.waits, c.waits);
  EXPECT_EQ(rig.State().WanIpSettings.Gate, c.gate);
  // Each route goes out once, and the result page names those that did.
  std::vector<std::string> written;
  for (const std::string& line : c.lines)
    if (line.rfind("route add ", 0) == 0) {
      std::istringstream words(line.substr(10));
      std::string net, mask;
      words >> net >> mask;
      written.push_back(net + "/" + mask);
    }
  EXPECT_EQ(rig.State().ResultRoutes, written);
  const std::string log = rig.LogText();
  if (c.gate.empty()) {
    EXPECT_TRUE(Holds(log, "No gateway for the static routes"));
  }
}

// The reload before the route list ends the first session; the count of the listed routes ends
// its session with the exit command.
const std::vector<std::string> kPppoeBatch = {kPppoeLine, "", "wan save", "sys firewall on",
                                              "sys reload"};

INSTANTIATE_TEST_SUITE_P(
    Tables, UplinkRouteGate,
    ::testing::Values(
        RouteCase{"DefaultRouteAtOnce",
                  Pppoe,
                  {uplinktest::kRouteTable},
                  Joined({kLink,
                          {"sys reload", "route show", "", "route show", "exit", "route clear"},
                          RouteLines("10.20.30.1"),
                          {""},
                          kPppoeBatch}),
                  {3000, 4000, 90000},
                  "10.20.30.1"},
        // A provider file's route that carries a second route is no address: left out.
        RouteCase{"ARouteThatIsNoAddress",
                  [](TSetup& s) {
                    Pppoe(s);
                    s.Routes.front()->Net = "10.0.0.0 255.255.255.255 6.6.6.6 ;";
                  },
                  {uplinktest::kRouteTable},
                  Joined({kLink,
                          {"sys reload", "route show", "", "route show", "exit", "route clear",
                           "route add 172.16.0.0 255.240.0.0 10.20.30.1", ""},
                          kPppoeBatch}),
                  {3000, 4000, 90000},
                  "10.20.30.1"},
        // A gateway of 0.0.0.0: the connection is not up yet; a minute later it is.
        RouteCase{"ZeroGatewayQueriedTwice",
                  Pppoe,
                  {kZeroGateTable, uplinktest::kRouteTable},
                  Joined({kLink,
                          {"sys reload", "route show", "route show", "", "route show", "exit",
                           "route clear"},
                          RouteLines("10.20.30.1"),
                          {""},
                          kPppoeBatch}),
                  {3000, 60000, 4000, 90000},
                  "10.20.30.1"},
        // The second reading stands, but 0.0.0.0, a name or nothing takes no route.
        RouteCase{"ZeroGatewayBothTimes",
                  Pppoe,
                  {kZeroGateTable},
                  Joined({kLink, {"sys reload", "route show", "route show", ""}, kPppoeBatch}),
                  {3000, 60000, 4000, 90000},
                  ""},
        RouteCase{"AGatewayThatIsNoAddress",
                  [](TSetup& s) { Vpn(s, 2, "10.0.0.1", 3, true); },
                  {kNamedGateTable},
                  Joined({kLink,
                          {"sys reload", "route show", "route show", "",
                           "wan pptp dynamic ip 10.0.0.1 alice Vpn#pass1 auth=3 mppe=4", "",
                           "wan save", "sys firewall on", "sys reload"}}),
                  {3000, 60000, 4000, 90000},
                  ""},
        RouteCase{"AnEmptyRouteList",
                  Pppoe,
                  {""},
                  Joined({kLink, {"sys reload", "route show", "route show", ""}, kPppoeBatch}),
                  {3000, 60000, 4000, 90000},
                  ""},
        // A static address learns nothing: the routes go through the gateway typed.
        RouteCase{"StaticKeepsTheTypedGateway",
                  [](TSetup& s) {
                    Pppoe(s);
                    Static(s);
                  },
                  {uplinktest::kRouteTable},
                  Joined({StaticLink(),
                          {"", "route show", "exit", "route clear"},
                          RouteLines("10.1.2.1"),
                          {""},
                          {"wan pppoe static 10.1.2.7/255.255.255.0/10.1.2.1 bob Pa55$word auth=1 "
                           "mppe=0 service=0:",
                           "dns manual 8.8.8.8,8.8.4.4,"},
                          kClosing}),
                  {4000, 90000},
                  "10.1.2.1"},
        // More than five occurrences of br0 and eth1: the routes are there and left alone.
        RouteCase{
            "ListedRoutesLeftAlone",
            Pppoe,
            {kListedTable},
            Joined({kLink, {"sys reload", "route show", "", "route show", "exit"}, kPppoeBatch}),
            {3000, 4000, 90000},
            "10.20.30.1"},
        // Plain IP learns no gateway, and without one no route is written.
        RouteCase{"PlainIpWithoutAGateway",
                  [](TSetup&) {},
                  {uplinktest::kRouteTable},
                  SetUpLines(kLink, {"wan ip dynamic", "dns auto"}),
                  {4000, 90000},
                  ""},
        // Nor through a gateway typed for a fixed address the user then left.
        RouteCase{"PlainIpWithAGatewayLeftFromAFixedAddress",
                  [](TSetup& s) { s.WanIpSettings.Gate = "10.1.2.1"; },
                  {uplinktest::kRouteTable},
                  SetUpLines(kLink, {"wan ip dynamic", "dns auto"}),
                  {4000, 90000},
                  "10.1.2.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel, exit or the wizard's end while the route list is awaited: the list is not read again,
// and the router still takes the rest of the set-up.
class RouteStop : public ::testing::TestWithParam<StopKind> {};

TEST_P(RouteStop, EndsThePollAndTheSetUpGoesOn) {
  UplinkRig rig(uplinktest::Profile({kZeroGateTable, uplinktest::kRouteTable}));
  Network(rig.State());
  Routes(rig.State());
  Pppoe(rig.State());
  StopAtWait stop(rig.rig.Waits(), rig.State(), 2,
                  [&rig] { RaiseStop(rig.State(), rig.rig.Services(), GetParam()); });
  rig.rig.Services().waits = &stop;
  const Run88 r = RunSetUp(rig);
  EXPECT_EQ(r.run.error, "");
  rig.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(5));
  EXPECT_EQ(rig.Lines(), Joined({kLink, {"sys reload", "route show", ""}, kPppoeBatch}));
  EXPECT_TRUE(Holds(rig.LogText(), "not read again"));
}

INSTANTIATE_TEST_SUITE_P(Stops, RouteStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// ---- A router that fails ----

// The link's clone line takes the router back to its own WAN MAC, whatever an earlier walk had
// it clone: the result page names that MAC, not the earlier one.
TEST(UplinkSetUp, TheResultPageNamesTheRoutersOwnMacTheCloneLineWentBackTo) {
  UplinkRig rig;
  Network(rig.State());
  rig.State().WanMac = "02524C00007E";
  rig.State().CheckMac = "02:52:4C:00:00:7E";
  ASSERT_EQ(RunSetUp(rig).run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.State().WanMac, "000000000000");
  EXPECT_EQ(rig.State().CheckMac, "00:00:00:00:00:00");
  TemplateSources sources;
  sources.getText = [](const std::string& key) { return QString::fromStdString("<" + key + ">"); };
  EXPECT_EQ(FillTemplate(rig.State(), "WAN_MAC", sources).toStdString(), "<WAN_MAC_0>");
}

// The result page names the NAT line among the closing lines the router took, as the Ethernet
// set-up's page does: the sample VRX724W EE switches the NAT on; the test's router has no such
// line, and an earlier walk's line is not this set-up's.
TEST(UplinkSetUp, TheResultPageNamesTheNatLineWritten) {
  TemplateSources sources;
  sources.getText = [](const std::string& key) { return QString::fromStdString("<" + key + ">"); };
  {
    ConsoleStepsRig rig("VRX724W EE", ModelProfile("VRX724W EE"));
    Network(rig.Setup());
    Pppoe(rig.Setup());
    const StepRun run = rig.Run("step_wan_wlan_setup", kOutcomes);
    EXPECT_EQ(run.error, "");
    ASSERT_EQ(run.outcome, std::optional<std::string>("OK"));
    EXPECT_TRUE(rig.console.Journal().WaitFor("ip nat on\r", std::chrono::seconds(5)));
    EXPECT_EQ(rig.Setup().ResultNat, "ip nat on");
    EXPECT_EQ(FillTemplate(rig.Setup(), "WAN_NAT", sources).toStdString(), "включён");
  }
  UplinkRig rig;
  Network(rig.State());
  Pppoe(rig.State());
  rig.State().ResultNat = "ip nat on";
  ASSERT_EQ(RunSetUp(rig).run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.State().ResultNat, "");
  EXPECT_EQ(FillTemplate(rig.State(), "WAN_NAT", sources).toStdString(), "не менялся");
}

TEST(UplinkSetUp, ARouterThatIsGoneIsAConnectError) {
  UplinkRig rig;
  Network(rig.State());
  Pppoe(rig.State());
  rig.console->Stop();
  const Run88 r = RunSetUp(rig);
  EXPECT_EQ(r.run.outcome, std::optional<std::string>("ConnectError"));
  EXPECT_TRUE(Holds(rig.LogText(), "No session for the Wi-Fi uplink set-up"));
}

struct DropCase {
  const char* name;
  std::string more;       // profile sections
  std::string routeRule;  // keys of the route list's rule
  std::string lastLine;   // the line the router hung up on
  const char* logged;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class Drop : public ::testing::TestWithParam<DropCase> {};

// A line the router hangs up on ends the set-up: nothing after it is sent, no reload.
TEST_P(Drop, EndsTheSetUpWithAConnectError) {
  const DropCase& c = GetParam();
  UplinkRig rig(uplinktest::Profile({uplinktest::kRouteTable}, c.more, c.routeRule));
  Network(rig.State());
  Routes(rig.State());
  Pppoe(rig.State());
  const Run88 r = RunSetUp(rig);
  EXPECT_EQ(r.run.outcome, std::optional<std::string>("ConnectError"));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), c.lastLine);
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), kPppoeLine),
            c.lastLine == kPppoeLine ? 1 : 0);
  EXPECT_TRUE(Holds(rig.LogText(), c.logged));
  EXPECT_FALSE(Holds(rig.LogText(), kPppoePassword));
}

INSTANTIATE_TEST_SUITE_P(
    Places, Drop,
    ::testing::Values(DropCase{"InTheLink", "[command wlan essid *]\naction = drop\n", "",
                               "wlan essid ExampleNet", "a line of the Wi-Fi link"},
                      DropCase{"OnTheRouteList", "", "drop-on-call = 1\n", "route show",
                               "did not answer the query of its routes"},
                      DropCase{"OnARoute", "[command route add *]\naction = drop\n", "",
                               "route add 10.0.0.0 255.0.0.0 10.20.30.1",
                               "while the static routes were written"},
                      DropCase{"InTheConnection", "[command wan pppoe *]\naction = drop\n", "",
                               kPppoeLine, "a line of the Internet connection"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value with a control character would type a console line of its own: nothing is sent.
TEST(UplinkSetUp, AValueNoConsoleLineCanTakeSendsNothing) {
  for (const auto& set : std::vector<std::function<void(TSetup&)>>{
           [](TSetup& s) { s.CurrentWlan->Ssid = "Example\r\nsys reset"; },
           [](TSetup& s) { s.WanPppoe.Password = "pass\x03word"; },
           [](TSetup& s) { s.Routes.front()->Net = "10.0.0.0\n"; }}) {
    UplinkRig rig;
    Network(rig.State());
    Routes(rig.State());
    Pppoe(rig.State());
    set(rig.State());
    const Run88 r = RunSetUp(rig);
    EXPECT_EQ(r.run.outcome, std::optional<std::string>("ConnectError"));
    EXPECT_EQ(rig.console->SessionCount(), 0u);
    EXPECT_TRUE(Holds(rig.LogText(), "cannot be sent"));
  }
}

TEST(UplinkSetUp, WithoutAChosenNetworkNothingIsSent) {
  UplinkRig rig;
  Pppoe(rig.State());
  EXPECT_EQ(RunSetUp(rig).run.outcome, std::optional<std::string>("ConnectError"));
  EXPECT_EQ(rig.console->SessionCount(), 0u);
}

}  // namespace uplink_setup_test
