// The WAN plan of an Ethernet router (the commands and values for each way of connecting, and
// the result page's texts), and the readers of the router's routing table and address texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "tests/Ordana/steps/SkippedLines.h"
#include "tests/Ordana/steps/wan/WanModel.h"
#include "tests/Ordana/steps/wan/WanState.h"

namespace wan_plan_test {

// ---- The default route's gateway ----

struct GateCase {
  const char* name;
  std::string table;
  std::optional<std::string> gate;
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class DefaultGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(DefaultGate, IsTheSecondFieldOfTheLastDefaultRouteLine) {
  EXPECT_EQ(wan::ParseDefaultGate(GetParam().table), GetParam().gate);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DefaultGate,
    ::testing::Values(
        GateCase{"Sample", wantest::kRouteTable, "10.20.30.1"},
        GateCase{"CrLfLines",
                 "Destination Gateway Genmask Flags\r\n"
                 "0.0.0.0 10.20.30.1 0.0.0.0 UG 0 0 0 eth1\r\n"
                 "R-724T> ",
                 "10.20.30.1"},
        // The last matching line wins.
        GateCase{"TwoDefaultRoutes",
                 "0.0.0.0 10.0.0.1 0.0.0.0 UG\r\n0.0.0.0 10.20.30.1 0.0.0.0 UG\r\n", "10.20.30.1"},
        // A gateway of 0.0.0.0 is no gateway: the earlier line counts.
        GateCase{"ZeroGatewaySkipped",
                 "0.0.0.0 10.20.30.1 0.0.0.0 UG\r\n0.0.0.0 0.0.0.0 0.0.0.0 UG\r\n", "10.20.30.1"},
        GateCase{"LeadingBlanksAndTabs", "   0.0.0.0\t10.20.30.1  0.0.0.0 UG", "10.20.30.1"},
        // A gateway route to a network is not the default route.
        GateCase{"NetworkRouteOnly", "10.0.0.0 10.20.30.1 255.0.0.0 UG\r\n", std::nullopt},
        // Fewer than three fields: skipped.
        GateCase{"ShortLine", "0.0.0.0 UG\r\n", std::nullopt},
        GateCase{"NoUgLine", "0.0.0.0 10.20.30.1 0.0.0.0 U\r\n", std::nullopt},
        GateCase{"NotAnAddress", "0.0.0.0 gateway 0.0.0.0 UG\r\n", std::nullopt},
        GateCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultGate, ALongLineIsReadUpToItsFirstThousandCharacters) {
  const std::string line = "0.0.0.0 10.20.30.1 0.0.0.0 UG" + std::string(2000, ' ') + "x";
  EXPECT_EQ(wan::ParseDefaultGate(line + "\r\n"), "10.20.30.1");
  // The fields are further than that from the line's start: no match.
  EXPECT_EQ(wan::ParseDefaultGate(std::string(1000, ' ') + "0.0.0.0 10.20.30.1 0.0.0.0 UG"),
            std::nullopt);
}

TEST(AddressText, PlainIpv4AndDottedAddress) {
  const struct {
    const char* text;
    bool plain, dotted;
  } cases[] = {
      {"10.1.2.3", true, true},
      {"10.20.30.1", true, true},
      {"0.0.0.0", false, true},
      {"vpn.example.invalid", false, false},
      {"10.1.2", false, false},
      {"10.1.2.3.4", false, false},
      // Only the parts before the last dot are numbers.
      {"10.1.2.host", true, true},
      {"10..2.3", true, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wan::IsPlainIpv4(c.text), c.plain) << c.text;
    EXPECT_EQ(wan::IsDottedAddress(c.text), c.dotted) << c.text;
  }
}

// ---- The last route listed, the gateway it gives, and the routes listed already ----

TEST(RouteListLastLine, IsTheLineTheReplysLastCarriageReturnEnds) {
  const struct {
    const char* name;
    std::string reply;
    wan::RouteLine line;
  } cases[] = {
      {"AReplyBeforeThePrompt",
       "route show\r\nDestination Gateway\r\n0.0.0.0   10.20.30.1  0.0.0.0 UG eth1\r\nR> ",
       {"0.0.0.0", "10.20.30.1"}},
      {"TabsAndLeadingBlanks", "a b\n  0.0.0.0\t\t10.0.0.1 UG\r", {"0.0.0.0", "10.0.0.1"}},
      {"NoLineFeedBeforeIt", "0.0.0.0 10.0.0.1 UG\rR> ", {"0.0.0.0", "10.0.0.1"}},
      {"OneField", "x\r\n0.0.0.0\r\n", {"0.0.0.0", ""}},
      // The reply ends with an empty line: nothing to read.
      {"AnEmptyLastLine", "0.0.0.0 10.0.0.1\r\n\r\nR> ", {"", ""}},
      {"NoCarriageReturn", "0.0.0.0 10.0.0.1\n", {"", ""}},
      {"Nothing", "", {"", ""}},
  };
  for (const auto& c : cases) {
    const wan::RouteLine line = wan::LastRouteLine(c.reply);
    EXPECT_EQ(line.destination, c.line.destination) << c.name;
    EXPECT_EQ(line.gateway, c.line.gateway) << c.name;
  }
}

TEST(AddressText, AGatewayIsADottedAddressOtherThanZero) {
  for (const char* gate : {"10.20.30.1", "192.168.1.254"}) EXPECT_TRUE(wan::IsGatewayAddress(gate));
  for (const char* gate :
       {"0.0.0.0", "gw.provider", "10.20.30", "10.20.30.1 ", "256.1.1.1", "#ERR_CONNECT#", ""})
    EXPECT_FALSE(wan::IsGatewayAddress(gate)) << gate;
}

// The one reader of a default gateway every family's reply value goes through.
struct GatewayCase {
  const char* name;
  const char* shown;
  std::optional<std::string> gate;
};
class GatewayReader : public ::testing::TestWithParam<GatewayCase> {};
TEST_P(GatewayReader, TakesOnlyAPlainDottedGatewayAddress) {
  EXPECT_EQ(wan::GatewayAddress(GetParam().shown), GetParam().gate);
}
INSTANTIATE_TEST_SUITE_P(
    Values, GatewayReader,
    ::testing::Values(GatewayCase{"Address", "10.64.0.1", "10.64.0.1"},
                      GatewayCase{"HighAddress", "192.168.1.254", "192.168.1.254"},
                      GatewayCase{"AFieldPastTwoHundredFiftyFive", "10.64.0.300", std::nullopt},
                      GatewayCase{"Zero", "0.0.0.0", std::nullopt},
                      GatewayCase{"ThreeFields", "10.64.0", std::nullopt},
                      GatewayCase{"FiveFields", "10.64.0.1.1", std::nullopt},
                      GatewayCase{"ABlankAfter", "10.64.0.1 ", std::nullopt},
                      GatewayCase{"AName", "gw.provider.net", std::nullopt},
                      GatewayCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The result page's WAN MAC from the routers' MAC/DISP reply.
TEST(ResultMac, TheMacAfterItsLabelOrEmptyForTheFactoryOne) {
  const struct {
    const char* reply;
    std::optional<std::string> mac;
  } cases[] = {
      {"MAC = 00:11:22:33:44:55\r\n", "00:11:22:33:44:55"},
      {"MAC =  00:11:22:33:44:55 \r\nSpoofMAC type = Factory default\r\n", "00:11:22:33:44:55"},
      {"SpoofMAC type = Factory default\r\n", std::string()},
      {"MAC = unknown\r\n", std::nullopt},
      {"MAC = 00:11:22:33:44:55 (cloned)\r\n", std::nullopt},
      {"Invalid command\r\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(wan::ReadResultMac(c.reply), c.mac) << c.reply;
}

TEST(ListedRoutes, AreMoreThanFiveOccurrencesOfTheBridgeAndTheWan) {
  struct Case {
    const char* list;
    const char* wanName;
    bool listed;
  };
  for (const Case& c :
       {Case{"br0 br0 br0 eth1 eth1", "eth1", false},
        Case{"br0 br0 br0 eth1 eth1 br0", "eth1", true}, Case{wantest::kRouteTable, "eth1", false},
        // The gateway's WAN is enet1: the router's name counts nothing there.
        Case{"br0 br0 br0 enet1 enet1 enet1", "enet1", true},
        Case{"br0 br0 br0 eth1 eth1 eth1", "enet1", false},
        Case{"br0 br0 enet1 enet1 enet1", "enet1", false}})
    EXPECT_EQ(wan::ListsRoutes(c.list, wan::kRouterLan, c.wanName), c.listed) << c.list;
}

// ---- The plan ----

using wantest::AddRoute;
using wantest::NewState;

struct PlanCase {
  const char* name;
  std::function<void(TSetup&)> set;
  bool addRoutes;
  std::vector<std::string> lines;
  wan::WanSummary summary;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kNo = "NOT_USED";
constexpr const char* kAuto = "AUTOMATICLY";
constexpr const char* kMask = wan::kPasswordMask;

// States of the plans below.
void TariffPptpWithRoutes(TSetup& s) {
  s.WanType = 2;
  s.WanVpn.Server = "vpn.example.invalid";
  s.ChannelLogin = "alice";
  s.ChannelPassword = "Pa55-word";
  s.ChannelAuthType = 4;
  s.RouteGate = "10.20.30.1";
  AddRoute(s, "10.0.0.0", "255.0.0.0");
  AddRoute(s, "172.16.0.0", "255.240.0.0");
}

void ManualPptpStatic(TSetup& s) {
  s.ManualMode = true;
  s.WanType = 2;
  s.WanIpSettings = {.Static = true,
                     .DnsAuto = false,
                     .Ip = "10.0.0.5",
                     .Mask = "255.255.255.0",
                     .Gate = "10.0.0.1",
                     .Dns1 = "8.8.8.8",
                     .Dns2 = "8.8.4.4",
                     .Dns3 = "1.1.1.1"};
  s.WanVpn.Server = "10.1.2.3";
  s.WanVpn.Login = "bob";
  s.WanVpn.Password = "p$w";
  s.WanVpn.AuthType = 3;
  s.WanVpn.Mppe = true;
}

void TariffL2tpStatic(TSetup& s) {
  s.WanType = 3;
  s.WanIpSettings.Static = true;
  s.WanIpSettings.Dns1 = "10.0.0.53";
  s.WanIpSettings.Dns2 = "10.0.0.54";
  s.Dns1 = "1.1.1.1";
  s.FixedWanIp = "10.9.0.2";
  s.FixedWanMask = "255.255.0.0";
  s.FixedWanGate = "10.9.0.1";
  s.WanVpn.Server = "l2tp.example.invalid";
  s.ChannelLogin = "carol";
  s.ChannelPassword = "c4rol";
  s.ChannelAuthType = 5;
}

void ManualPppoeWithService(TSetup& s) {
  s.ManualMode = true;
  s.WanType = 1;
  s.WanIpSettings = {
      .Static = true, .DnsAuto = true, .Ip = "10.0.0.5", .Mask = "255.0.0.0", .Gate = "10.0.0.1"};
  s.WanPppoe = {.Login = "erin",
                .Password = "3rin",
                .UseServiceName = true,
                .ServiceName = "svc",
                .SafeMode = true};
}

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, SendsTheCommandsOfTheWayOfConnectingAndFillsTheResultTexts) {
  const PlanCase& c = GetParam();
  auto state = NewState();
  c.set(*state);
  const wan::WanPlan plan = wan::MakeWanPlan(*state, c.addRoutes, wan::WanTexts{});
  const wan::RenderedPlan rendered = wan::RenderWanPlan(plan, wantest::Lookup);
  EXPECT_EQ(rendered.lines, c.lines);
  EXPECT_EQ(rendered.missing, std::vector<std::string>{});
  EXPECT_EQ(plan.summary, c.summary);
  EXPECT_FALSE(plan.unknownType);
}

const std::string kSave = "wan save";
const std::string kFirewall = "sys firewall on";

INSTANTIATE_TEST_SUITE_P(
    Ways, Plan,
    ::testing::Values(
        PlanCase{"TariffPptpDynamicWithRoutes",
                 TariffPptpWithRoutes,
                 true,
                 {"wan ip dynamic", "dns auto", "route add 10.0.0.0 255.0.0.0 10.20.30.1",
                  "route add 172.16.0.0 255.240.0.0 10.20.30.1",
                  "wan pptp dynamic url vpn.example.invalid alice Pa55-word 4 0", kSave,
                  kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, "vpn.example.invalid", kNo, "alice",
                  kMask, "AUTO", kNo}},
        // The device lists the routes already: none added.
        PlanCase{"RoutesListedAlready",
                 [](TSetup& s) {
                   s.WanType = 2;
                   s.WanVpn.Server = "10.1.2.3";
                   s.ChannelLogin = "alice";
                   s.ChannelAuthType = 2;
                   s.WanVpn.Mppe = true;
                   AddRoute(s, "10.0.0.0", "255.0.0.0");
                 },
                 false,
                 {"wan ip dynamic", "dns auto", "wan pptp dynamic ip 10.1.2.3 alice  2 4", kSave,
                  kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, "10.1.2.3", kNo, "alice", "",
                  "MS CHAP", kNo}},
        // A "$" in a password stays inside its line.
        PlanCase{"ManualPptpStatic",
                 ManualPptpStatic,
                 false,
                 {"dns manual 8.8.8.8 8.8.4.4 1.1.1.1",
                  "wan pptp static 10.0.0.5 255.255.255.0 10.0.0.1 ip 10.1.2.3 bob p$w 3 4",
                  kSave, kFirewall},
                 {"10.0.0.5", "255.255.255.0", "10.0.0.1", "8.8.8.8", "8.8.4.4", "1.1.1.1",
                  "10.1.2.3", kNo, "bob", kMask, "MS-CHAP v2", kNo}},
        // The tariff's DNS servers; EAP-MD5 names no authentication for L2TP.
        PlanCase{"TariffL2tpStatic",
                 TariffL2tpStatic,
                 false,
                 {"dns manual 10.0.0.53 10.0.0.54 ",
                  "wan l2tp static 10.9.0.2 255.255.0.0 10.9.0.1 url l2tp.example.invalid carol "
                  "c4rol 5 0",
                  kSave, kFirewall},
                 {"10.9.0.2", "255.255.0.0", "10.9.0.1", "10.0.0.53", "10.0.0.54", kNo,
                  "l2tp.example.invalid", kNo, "carol", kMask, kNo, kNo}},
        // The tariff names its PPPoE service in the server field.
        PlanCase{"TariffPppoeWithServiceName",
                 [](TSetup& s) {
                   s.WanType = 1;
                   s.WanVpn.Server = "ISP-SERVICE";
                   s.ChannelLogin = "dave";
                   s.ChannelPassword = "d4ve";
                   s.ChannelAuthType = 1;
                 },
                 false,
                 {"wan ip dynamic", "dns auto", "wan pppoe dynamic dave d4ve 1 0 1 ISP-SERVICE",
                  kSave, kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, kNo, kNo, "dave", kMask, "CHAP",
                  kNo}},
        PlanCase{"ManualPppoeSafeWithServiceName",
                 ManualPppoeWithService,
                 false,
                 {"wan ip dynamic", "dns auto",
                  "wan pppoe static 10.0.0.5 255.0.0.0 10.0.0.1 erin 3rin 1 0 1 svc", kSave,
                  kFirewall},
                 {"10.0.0.5", "255.0.0.0", "10.0.0.1", kAuto, kAuto, kAuto, kNo, "svc", "erin",
                  kMask, "CHAP", "yes"}},
        PlanCase{"ManualPppoePlain",
                 [](TSetup& s) {
                   s.ManualMode = true;
                   s.WanType = 1;
                   s.WanPppoe = {.Login = "erin", .Password = "3rin", .SafeMode = false};
                 },
                 false,
                 {"wan ip dynamic", "dns auto", "wan pppoe dynamic erin 3rin 0 0 0 ", kSave,
                  kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, kNo, kNo, "erin", kMask, "PAP",
                  "no"}},
        // Automatic DNS by hand after a tariff with servers was loaded: the tariff's servers
        // do not turn the DNS to manual with none typed.
        PlanCase{"ManualPppoeAfterATariffWithServers",
                 [](TSetup& s) {
                   s.ManualMode = true;
                   s.WanType = 1;
                   s.Dns1 = "1.1.1.1";
                   s.Dns2 = "1.0.0.1";
                   s.WanPppoe = {.Login = "erin", .Password = "3rin", .SafeMode = false};
                 },
                 false,
                 {"wan ip dynamic", "dns auto", "wan pppoe dynamic erin 3rin 0 0 0 ", kSave,
                  kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, kNo, kNo, "erin", kMask, "PAP",
                  "no"}},
        // 802.1X before the type; EAP-MD5 goes as 0; the dynamic command twice.
        PlanCase{"Manual8021xDynamic",
                 [](TSetup& s) {
                   s.ManualMode = true;
                   s.Wan8021x = true;
                   s.WanType = 2;
                   s.WanVpn.Login = "frank";
                   s.WanVpn.Password = "fr4nk";
                   s.WanVpn.AuthType = 5;
                 },
                 false,
                 {"wan ip dynamic", "dns auto", "wan 8021x dynamic frank fr4nk 0",
                  "wan 8021x dynamic frank fr4nk 0", kSave, kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, kNo, kNo, "frank", kMask, "EAP-MD5",
                  kNo}},
        // Automatic authentication names none.
        PlanCase{"Tariff8021xStatic",
                 [](TSetup& s) {
                   s.Wan8021x = true;
                   s.WanIpSettings.Static = true;
                   s.FixedWanIp = "10.9.0.2";
                   s.FixedWanMask = "255.255.0.0";
                   s.FixedWanGate = "10.9.0.1";
                   s.ChannelLogin = "gina";
                   s.ChannelPassword = "g1na";
                   s.ChannelAuthType = 4;
                 },
                 false,
                 {"wan ip dynamic", "dns auto",
                  "wan 8021x static 10.9.0.2 255.255.0.0 10.9.0.1 gina g1na 4", kSave, kFirewall},
                 {"10.9.0.2", "255.255.0.0", "10.9.0.1", kAuto, kAuto, kAuto, kNo, kNo, "gina",
                  kMask, kNo, kNo}},
        PlanCase{"EthernetStatic",
                 [](TSetup& s) {
                   s.ManualMode = true;
                   s.WanIpSettings = {.Static = true,
                                      .DnsAuto = false,
                                      .Ip = "10.0.0.5",
                                      .Mask = "255.0.0.0",
                                      .Gate = "10.0.0.1",
                                      .Dns1 = "10.0.0.53"};
                   AddRoute(s, "10.0.0.0", "255.0.0.0");
                 },
                 false,
                 {"dns manual 10.0.0.53  ", "wan ip static 10.0.0.5 255.0.0.0 10.0.0.1", kSave,
                  kFirewall},
                 {"10.0.0.5", "255.0.0.0", "10.0.0.1", "10.0.0.53", "", "", kNo, kNo, kNo, kNo,
                  kNo, kNo}},
        PlanCase{"EthernetDynamic", [](TSetup&) {}, false,
                 {"wan ip dynamic", "dns auto", "wan ip auto", kSave, kFirewall},
                 {kAuto, kAuto, kAuto, kAuto, kAuto, kAuto, kNo, kNo, kNo, kNo, kNo, kNo}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Plan, SettlesTheValuesUsedInTheState) {
  // Manual mode: the login used becomes the channel's.
  auto manual = NewState();
  manual->ManualMode = true;
  manual->WanType = 2;
  manual->WanVpn.Login = "bob";
  manual->WanVpn.Password = "b0b";
  wan::ApplyWanPlan(*manual, wan::MakeWanPlan(*manual, false, wan::WanTexts{}));
  EXPECT_EQ(manual->ChannelLogin, "bob");
  EXPECT_EQ(manual->ChannelPassword, "b0b");
  EXPECT_EQ(manual->ResultLogin, "bob");
  EXPECT_EQ(manual->ResultPassword, kMask);

  // Tariff mode: its DNS servers and its PPPoE service name are kept; the login stays.
  auto tariff = NewState();
  tariff->WanType = 1;
  tariff->ChannelLogin = "dave";
  tariff->ChannelPassword = "d4ve";
  tariff->WanIpSettings.Dns1 = "10.0.0.53";
  tariff->WanIpSettings.Dns2 = "10.0.0.54";
  tariff->Dns1 = "1.1.1.1";
  tariff->Dns2 = "1.0.0.1";
  tariff->WanVpn.Server = "ISP-SERVICE";
  wan::ApplyWanPlan(*tariff, wan::MakeWanPlan(*tariff, false, wan::WanTexts{}));
  EXPECT_EQ(tariff->Dns1, "10.0.0.53");
  EXPECT_EQ(tariff->Dns2, "10.0.0.54");
  EXPECT_EQ(tariff->WanPppoe.ServiceName, "ISP-SERVICE");
  EXPECT_EQ(tariff->ChannelLogin, "dave");
  EXPECT_EQ(tariff->ChannelPassword, "d4ve");
  EXPECT_EQ(tariff->ResultPassword, kMask);
  EXPECT_EQ(tariff->ResultDns3, kNo);
}

TEST(Plan, AnUnknownConnectionTypeHasNoWanCommand) {
  auto state = NewState();
  state->WanType = 7;
  const wan::WanPlan plan = wan::MakeWanPlan(*state, false, wan::WanTexts{});
  EXPECT_TRUE(plan.unknownType);
  EXPECT_EQ(wan::RenderWanPlan(plan, wantest::Lookup).lines,
            (std::vector<std::string>{"wan ip dynamic", "dns auto", kSave, kFirewall}));
}

// What a set-up asks before the router is touched agrees with what the plan then writes.
TEST(Plan, PlansConnectionTellsTheTypesThePlanHasALineFor) {
  const struct {
    int type;
    bool dot1x;
    bool planned;
  } cases[] = {{0, false, true},  {1, false, true},  {2, false, true}, {3, false, true},
               {4, false, false}, {9, false, false}, {9, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.dot1x ? " with 802.1X" : ""));
    auto state = NewState();
    state->WanType = static_cast<uint8_t>(c.type);
    state->Wan8021x = c.dot1x;
    EXPECT_EQ(wan::PlansConnection(*state), c.planned);
    EXPECT_EQ(wan::MakeWanPlan(*state, false, wan::WanTexts{}).unknownType, !c.planned);
  }
}

TEST(Plan, AValueWithAControlCharacterIsRefused) {
  for (const std::string bad : {"al\rice", "al\nice", "a\x1b[2J"}) {
    auto state = NewState();
    state->WanType = 2;
    state->ChannelLogin = bad;
    EXPECT_THROW(
        wan::RenderWanPlan(wan::MakeWanPlan(*state, false, wan::WanTexts{}), wantest::Lookup),
        CommandValueError);
  }
}

// A fixed WAN address, mask and gateway stand side by side on one line: a field that is no
// dotted address (an empty mask moved the gateway into the mask's place) refuses the plan, for
// the tariff's values, the typed ones and the uplink's alike.
TEST(Plan, AFixedWanAddressThatIsNoDottedAddressIsRefused) {
  const struct {
    const char* name;
    std::string ip, mask, gate;
  } cases[] = {
      {"EmptyMask", "203.0.113.10", "", "203.0.113.9"},
      {"WordsInTheAddress", "203.0.113.10 reboot", "255.255.255.248", "203.0.113.9"},
      {"NoGateway", "203.0.113.10", "255.255.255.248", ""},
  };
  for (const auto& c : cases) {
    for (const bool manual : {false, true}) {
      auto state = NewState();
      state->WanType = 0;
      state->ManualMode = manual;
      state->WanIpSettings.Static = true;
      (manual ? state->WanIpSettings.Ip : state->FixedWanIp) = c.ip;
      (manual ? state->WanIpSettings.Mask : state->FixedWanMask) = c.mask;
      (manual ? state->WanIpSettings.Gate : state->FixedWanGate) = c.gate;
      EXPECT_THROW(wan::MakeWanPlan(*state, false, wan::WanTexts{}), CommandValueError)
          << c.name << (manual ? " typed" : " tariff");
    }
    auto uplink = NewState();
    uplink->WanIpSettings = {.Static = true, .Ip = c.ip, .Mask = c.mask, .Gate = c.gate};
    EXPECT_THROW(wan::MakeUplinkPlan(*uplink), CommandValueError) << c.name << " uplink";
  }
  auto sound = NewState();
  sound->WanIpSettings = {
      .Static = true, .Ip = "203.0.113.10", .Mask = "255.255.255.248", .Gate = "203.0.113.9"};
  EXPECT_NO_THROW(wan::MakeUplinkPlan(*sound));
}

// A value is filled in once: a placeholder inside a value stays text.
TEST(Plan, AValueHoldingAPlaceholderIsSentAsItIs) {
  auto state = NewState();
  state->WanType = 2;
  state->WanVpn.Server = "vpn";
  state->ChannelLogin = "<AUTH_PASS>";
  state->ChannelPassword = "secret";
  const auto lines =
      wan::RenderWanPlan(wan::MakeWanPlan(*state, false, wan::WanTexts{}), wantest::Lookup).lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "wan pptp dynamic url vpn <AUTH_PASS> secret 0 0");
}

TEST(Plan, ACommandTheModelLacksIsNamedAndSkipped) {
  auto state = NewState();
  const auto rendered = wan::RenderWanPlan(
      wan::MakeWanPlan(*state, false, wan::WanTexts{}),
      [](const std::string& section, const std::string& key) -> std::optional<std::string> {
        if (section == "DNS") return std::nullopt;
        return wantest::Lookup(section, key);
      });
  EXPECT_EQ(rendered.missing, std::vector<std::string>{"DNS/AUTO"});
  EXPECT_EQ(rendered.lines,
            (std::vector<std::string>{"wan ip dynamic", "wan ip auto", kSave, kFirewall}));
}

// ---- The route lines: only addresses go into them ----

struct RouteLinesCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> routes;
  std::string gate;
  std::vector<std::string> lines;
  std::size_t leftOut;
};

void PrintTo(const RouteLinesCase& c, std::ostream* out) { *out << c.name; }

class RouteLines : public ::testing::TestWithParam<RouteLinesCase> {};

TEST_P(RouteLines, TakeOnlyDottedAddressesAndMasksThroughAGatewayAddress) {
  const RouteLinesCase& c = GetParam();
  auto state = NewState();
  for (const auto& [net, mask] : c.routes) AddRoute(*state, net, mask);
  wan::WanPlan plan;
  wan::AddRouteLines(plan, *state, c.gate);
  EXPECT_EQ(wan::RenderWanPlan(plan, wantest::Lookup).lines, c.lines);
  ASSERT_EQ(plan.leftOut.size(), c.leftOut);
  // A value with a control byte never makes a line of its own in the log.
  for (const std::string& line : plan.leftOut)
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

const std::pair<std::string, std::string> kGoodRoute{"172.16.0.0", "255.240.0.0"};

INSTANTIATE_TEST_SUITE_P(
    Values, RouteLines,
    ::testing::Values(
        RouteLinesCase{"Addresses",
                       {{"10.0.0.0", "255.0.0.0"}, kGoodRoute},
                       "10.20.30.1",
                       {"route add 10.0.0.0 255.0.0.0 10.20.30.1",
                        "route add 172.16.0.0 255.240.0.0 10.20.30.1"},
                       0},
        // A provider file's route address that carries a second route and a separator.
        RouteLinesCase{"MoreWordsInTheAddress",
                       {{"10.0.0.0 255.255.255.255 6.6.6.6 ;", "255.0.0.0"}, kGoodRoute},
                       "10.20.30.1",
                       {"route add 172.16.0.0 255.240.0.0 10.20.30.1"},
                       1},
        RouteLinesCase{"AnEmptyMask",
                       {{"10.0.0.0", ""}, kGoodRoute},
                       "10.20.30.1",
                       {"route add 172.16.0.0 255.240.0.0 10.20.30.1"},
                       1},
        RouteLinesCase{"APrefixLengthForAMask", {{"10.0.0.0", "8"}}, "10.20.30.1", {}, 1},
        // Gateways read from a device reply with more in them than an address.
        RouteLinesCase{"AGatewayWithAnotherCommand", {kGoodRoute}, "1.2;x.y.z", {}, 1},
        RouteLinesCase{"AGatewayInMarkup", {kGoodRoute}, "<b>1.2.3.4</b>", {}, 1},
        RouteLinesCase{"AGatewayWithMoreWords", {kGoodRoute}, "10.254.17.9 key reboot.1", {}, 1},
        RouteLinesCase{"AGatewayWithACarriageReturn", {kGoodRoute}, "10.20.30.1\rsys reset", {}, 1},
        RouteLinesCase{"NoGateway", {kGoodRoute}, "", {}, 1},
        RouteLinesCase{"NoRoutesNoWord", {}, "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The routes a console line can take, whatever line they go into: the list's order kept, an
// empty entry skipped without a word, each other route left out named once.
struct WritableCase {
  const char* name;
  std::vector<std::optional<std::pair<std::string, std::string>>> routes;  // nullopt: empty entry
  std::vector<std::string> written;                                        // the addresses taken
  std::size_t leftOut;
};

void PrintTo(const WritableCase& c, std::ostream* out) { *out << c.name; }

class WritableRoutes : public ::testing::TestWithParam<WritableCase> {};

TEST_P(WritableRoutes, AreTheDottedAddressesAndMasksInTheirOrder) {
  const WritableCase& c = GetParam();
  auto state = NewState();
  for (const auto& route : c.routes) {
    if (route)
      AddRoute(*state, route->first, route->second);
    else
      state->Routes.push_back(nullptr);
  }
  std::vector<std::string> leftOut{"said before"};
  std::vector<std::string> written;
  for (const TSRoute* route : wan::WritableRoutes(state->Routes, leftOut))
    written.push_back(route->Net);
  EXPECT_EQ(written, c.written);
  ASSERT_EQ(leftOut.size(), c.leftOut + 1);
  EXPECT_EQ(leftOut.front(), "said before");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WritableRoutes,
    ::testing::Values(WritableCase{"AllTaken",
                                   {std::pair{"10.0.0.0", "255.0.0.0"}, kGoodRoute},
                                   {"10.0.0.0", "172.16.0.0"},
                                   0},
                      WritableCase{
                          "AnEmptyEntrySkipped", {std::nullopt, kGoodRoute}, {"172.16.0.0"}, 0},
                      WritableCase{"RefusedInTheMiddle",
                                   {std::pair{"10.0.0.0", "255.0.0.0"}, std::pair{"10.1.0.0", "8"},
                                    std::pair{"1.2.3.4\nsys reset", "255.0.0.0"}, kGoodRoute},
                                   {"10.0.0.0", "172.16.0.0"},
                                   2},
                      WritableCase{"NoneTaken", {std::pair{"", ""}}, {}, 1},
                      WritableCase{"AnEmptyList", {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A control byte is no shape to leave out but a value no line can take, with a gateway or none.
TEST(RouteLines, AControlCharacterRefusesThePlan) {
  auto state = NewState();
  AddRoute(*state, "10.0.0.0\nsys reset", "255.0.0.0");
  for (const char* gate : {"10.20.30.1", ""}) {
    wan::WanPlan plan;
    EXPECT_THROW(wan::AddRouteLines(plan, *state, gate), CommandValueError) << gate;
  }
}

// The NAT line of the model's closing commands: the word "nat" in any case, never a part of
// another word, and only from the closing commands.
TEST(ClosingNatLine, IsTheClosingLineThatNamesTheNat) {
  auto state = NewState();
  const wan::WanPlan plan = wan::MakeWanPlan(*state, false, wan::WanTexts{});
  const std::pair<std::string, std::string> cases[] = {
      {"wan save$ip nat on", "ip nat on"},
      {"NAT enable$wan save", "NAT enable"},
      {"ip nat-server clear$sys save", "ip nat-server clear"},
      {"wan save$sys firewall on", ""},
      {"ip natpool on$signal natkaactive 1 1", ""},
  };
  for (const auto& [closing, named] : cases) {
    const auto lookup = [&](const std::string& section,
                            const std::string& key) -> std::optional<std::string> {
      if (section == "WLAN_COM4") return closing;
      // A NAT word in another command is not the closing one's.
      if (section == "DNS") return "dns auto nat";
      return wantest::Lookup(section, key);
    };
    EXPECT_EQ(wan::ClosingNatLine(plan, lookup), named) << closing;
  }
}

// What the result page names of a written plan: the routes the router took (none where the model
// has no route line, whatever was named before) and the closing NAT line.
struct WrittenCase {
  const char* name;
  bool addRoutes;
  bool modelHasRouteLine;
  const char* closing;
  std::vector<std::string> routes;
  const char* nat;
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

class WrittenRoutes : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenRoutes, NameOnlyWhatTheRouterTook) {
  const WrittenCase& c = GetParam();
  auto state = NewState();
  state->WanType = 2;
  state->RouteGate = "10.20.30.1";
  AddRoute(*state, "10.0.0.0", "255.0.0.0");
  AddRoute(*state, "172.16.0.0", "255.240.0.0");
  const auto lookup = [&](const std::string& section,
                          const std::string& key) -> std::optional<std::string> {
    if (section == "SROUTE" && key == "ADD" && !c.modelHasRouteLine) return std::nullopt;
    if (section == "WLAN_COM4") return std::string(c.closing);
    return wantest::Lookup(section, key);
  };
  const wan::WanPlan plan = wan::MakeWanPlan(*state, c.addRoutes, wan::WanTexts{});
  // What an earlier set-up wrote is not this one's.
  state->ResultRoutes = {"192.0.2.0/255.255.255.0"};
  state->ResultNat = "ip nat on";
  wan::ForgetWrittenRoutes(*state);
  EXPECT_TRUE(state->ResultRoutes.empty());
  EXPECT_EQ(state->ResultNat, "");
  wan::KeepWrittenRoutes(*state, wan::RenderWanPlan(plan, lookup));
  EXPECT_EQ(state->ResultRoutes, c.routes);
  EXPECT_EQ(state->ResultNat, c.nat);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, WrittenRoutes,
    ::testing::Values(
        WrittenCase{"RoutesAndNat",
                    true,
                    true,
                    "wan save$ip nat on",
                    {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"},
                    "ip nat on"},
        WrittenCase{"NoRouteLineOnTheModel", true, false, "wan save$ip nat on", {}, "ip nat on"},
        WrittenCase{"NoRoutesPlanned", false, true, "wan save$sys firewall on", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A line the router leaves unanswered, skipped by the set-up: the result page marks as not
// confirmed the values that line writes, and only those; its values stay as they were settled.
const std::vector<std::string> kAllDns = {"WAN_DNS_1", "WAN_DNS_2", "WAN_DNS_3"};
const std::string kPptpStaticLine =
    "wan pptp static 10.0.0.5 255.255.255.0 10.0.0.1 ip 10.1.2.3 bob p$w 3 4";

class SkippedLine : public ::testing::TestWithParam<SkippedCase> {};

TEST_P(SkippedLine, MarksTheValuesItWritesAsNotConfirmed) {
  const SkippedCase& c = GetParam();
  auto state = NewState();
  c.set(*state);
  const wan::WanPlan plan = wan::MakeWanPlan(*state, true, wan::WanTexts{});
  const wan::RenderedPlan rendered = wan::RenderWanPlan(plan, wantest::Lookup);
  const wan::ShownValues skipped = SkippedValuesOf(rendered, c.skipped);
  EXPECT_EQ(wan::ShownKeys(skipped), c.unconfirmed);

  // The marks of an earlier set-up go with the plan settled; the values skipped now are marked,
  // the page's values kept.
  state->ResultUnconfirmed = {"WAN_LOGIN"};
  wan::ApplyWanPlan(*state, plan);
  EXPECT_TRUE(state->ResultUnconfirmed.empty());
  const std::string login = state->ResultLogin, dns1 = state->ResultDns1;
  wan::MarkUnconfirmed(*state, skipped);
  EXPECT_EQ(state->ResultUnconfirmed, c.unconfirmed);
  EXPECT_EQ(state->ResultLogin, login);
  EXPECT_EQ(state->ResultDns1, dns1);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, SkippedLine,
    ::testing::Values(
        // Automatic DNS goes out on two lines; either skipped leaves it unconfirmed.
        SkippedCase{"TheDhcpLineOfAutomaticDns", TariffPptpWithRoutes, {"wan ip dynamic"}, kAllDns},
        SkippedCase{"TheAutomaticDnsLine", TariffPptpWithRoutes, {"dns auto"}, kAllDns},
        // A route line writes the page's routes.
        SkippedCase{"ARouteLine",
                    TariffPptpWithRoutes,
                    {"route add 10.0.0.0 255.0.0.0 10.20.30.1"},
                    {"WAN_ROUTES"}},
        // The connection's line carries its address, server, account and authentication.
        SkippedCase{"TheConnectionLineOfATariffPptp",
                    TariffPptpWithRoutes,
                    {"wan pptp dynamic url vpn.example.invalid alice Pa55-word 4 0"},
                    {"WAN_IP", "WAN_MASK", "WAN_GATE", "WAN_VPN_SERVER", "WAN_LOGIN",
                     "WAN_PASSWORD", "WAN_AUTH_TYPE"}},
        // The closing command goes out as two lines; neither writes a value of the page.
        SkippedCase{"TheClosingLines", TariffPptpWithRoutes, {"wan save", "sys firewall on"}, {}},
        SkippedCase{
            "TypedDnsServers", ManualPptpStatic, {"dns manual 8.8.8.8 8.8.4.4 1.1.1.1"}, kAllDns},
        // The page's third server of a tariff reads "not used": nothing of it to confirm.
        SkippedCase{"TheTariffsDnsServers",
                    TariffL2tpStatic,
                    {"dns manual 10.0.0.53 10.0.0.54 "},
                    {"WAN_DNS_1", "WAN_DNS_2"}},
        // EAP-MD5 names no authentication on the page.
        SkippedCase{
            "TheConnectionLineOfATariffL2tpWithEapMd5",
            TariffL2tpStatic,
            {"wan l2tp static 10.9.0.2 255.255.0.0 10.9.0.1 url l2tp.example.invalid "
             "carol c4rol 5 0"},
            {"WAN_IP", "WAN_MASK", "WAN_GATE", "WAN_VPN_SERVER", "WAN_LOGIN", "WAN_PASSWORD"}},
        SkippedCase{"TheConnectionLineOfAManualPppoe",
                    ManualPppoeWithService,
                    {"wan pppoe static 10.0.0.5 255.0.0.0 10.0.0.1 erin 3rin 1 0 1 svc"},
                    {"WAN_IP", "WAN_MASK", "WAN_GATE", "WAN_SERVICE_NAME", "WAN_LOGIN",
                     "WAN_PASSWORD", "WAN_AUTH_TYPE", "WAN_ENCODE_TYPE"}},
        SkippedCase{"TwoLinesMarkWhatEitherWrites",
                    ManualPptpStatic,
                    {kPptpStaticLine, "dns manual 8.8.8.8 8.8.4.4 1.1.1.1"},
                    {"WAN_IP", "WAN_MASK", "WAN_GATE", "WAN_DNS_1", "WAN_DNS_2", "WAN_DNS_3",
                     "WAN_VPN_SERVER", "WAN_LOGIN", "WAN_PASSWORD", "WAN_AUTH_TYPE"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace wan_plan_test
