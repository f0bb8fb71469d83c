// The WAN connection set-up of an Ethernet router against a simulated router on loopback: the
// commands in the order the router gets them, the provider's gateway learnt from its routing
// table, the outcomes of a router that is unplugged, slow or silent, and what the log and the
// result page keep of the password.

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <utility>

#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/steps/wan/TSAStaticRouteSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/wan/WanModel.h"
#include "tests/Ordana/steps/wan/WanState.h"

namespace {

const std::vector<std::string> kOutcomes = {"CheckWAN", "DeviceNotResponse", "GetGateErrorA",
                                            "GetGateErrorM", "Next"};

// The test model's router as the current device, with the device facts; the log goes to LOG.TXT.
struct WanRig : OwnModelRig {
  explicit WanRig(devsim::DeviceProfile profile)
      : OwnModelRig("wan", wantest::kModel, std::move(profile),
                    {.facts = true, .programLog = true, .eventsTimeoutMs = 20000}) {
    rig.Services().languageText = [](const QString& key) { return "<" + key + ">"; };
  }

  StepRun Run() { return rig.Run("algoritm_static_route_setup", kOutcomes); }

  // The commands of each session, the login, the blank lines of the session's checks and the
  // exit left out.
  std::vector<std::vector<std::string>> Sessions() const {
    std::vector<std::vector<std::string>> sessions;
    for (unsigned session = 1; !console->Journal().Received(session).empty(); ++session) {
      std::vector<std::string> lines = ConsoleLines(*console, session);
      lines.erase(std::remove_if(lines.begin(), lines.end(),
                                 [](const std::string& l) {
                                   return l.empty() || l == "admin" || l == "6381" || l == "exit";
                                 }),
                  lines.end());
      sessions.push_back(lines);
    }
    return sessions;
  }
};

devsim::DeviceProfile Router(bool addressComes = true,
                             const std::string& routeTable = wantest::kRouteTable) {
  return devsim::DeviceProfile::Parse(wantest::Console(addressComes, routeTable));
}

using wantest::AddRoute;

// The tariff of the sample provider: PPTP to a server by name, a dynamic WAN, two routes.
void PptpTariff(TSetup& s) {
  s.WanType = 2;
  s.WanVpn.Server = "vpn.example.invalid";
  s.ChannelLogin = "alice";
  s.ChannelPassword = "Pa55-word";
  s.ChannelAuthType = 4;
  AddRoute(s, "10.0.0.0", "255.0.0.0");
  AddRoute(s, "172.16.0.0", "255.240.0.0");
}

const std::vector<std::string> kLearnGate = {
    "wan cable",       "route show", "route clear",     "dns auto",
    "wan ip dynamic",  "wan reload", "wan dhcp status", "wan dhcp status",
    "wan dhcp status", "route show", "route show"};

TEST(StaticRouteSetup, APptpTariffWithTwoRoutesIsWrittenThroughTheLearntGateway) {
  WanRig w(Router());
  PptpTariff(w.State());
  // What an earlier walk wrote is not this one's.
  w.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
  w.State().ResultNat = "ip nat on";
  const StepRun run = w.Run();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(w.State().RouteGate, "10.20.30.1");
  // The router hangs up on the reload.
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  EXPECT_EQ(w.Sessions(),
            (std::vector<std::vector<std::string>>{
                kLearnGate,
                {"wan ip dynamic", "dns auto", "route add 10.0.0.0 255.0.0.0 10.20.30.1",
                 "route add 172.16.0.0 255.240.0.0 10.20.30.1",
                 "wan pptp dynamic url vpn.example.invalid alice Pa55-word 4 0", "wan save",
                 "sys firewall on", "sys reload"}}));
  // The wait before the login, three polls for the address, the wait before the route count.
  EXPECT_EQ(run.waits, (std::vector<int>{20000, 10000, 10000, 10000, 20000}));
  const TSetup& s = w.State();
  EXPECT_EQ(s.ResultWanIp, "<AUTOMATICLY>");
  EXPECT_EQ(s.ResultDns1, "<AUTOMATICLY>");
  EXPECT_EQ(s.ResultVpnServer, "vpn.example.invalid");
  EXPECT_EQ(s.ResultLogin, "alice");
  EXPECT_EQ(s.ResultPassword, wan::kPasswordMask);
  EXPECT_EQ(s.ResultAuthType, "AUTO");
  EXPECT_EQ(s.ResultServiceName, "<NOT_USED>");
  // Both routes went out; the model's closing lines hold no NAT line.
  EXPECT_EQ(s.ResultRoutes,
            (std::vector<std::string>{"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"}));
  EXPECT_EQ(s.ResultNat, "");
  EXPECT_EQ(w.rig.View().gaugeMax, 200);
  const std::string log = w.LogText();
  EXPECT_NE(log.find("10.20.30.1"), std::string::npos) << log;
  EXPECT_EQ(log.find("Pa55-word"), std::string::npos) << log;
}

// The sample Ethernet router: the lines of the provider's PPTP tariff with its two routes reach
// it in the order of the wizard's journal, and its route list then holds both.
TEST(StaticRouteSetup, TheSampleRouterGetsThePptpTariffInTheJournalsOrder) {
  ConsoleStepsRig rig("VRX724W EE", ModelProfile("VRX724W EE"));
  PptpTariff(rig.Setup());
  const StepRun run = rig.Run("algoritm_static_route_setup", kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, (std::vector<int>{20000, 10000, 10000, 10000, 20000}));
  // The device reads on a thread of its own: the last lines may still be on their way.
  ASSERT_TRUE(rig.console.Journal().WaitFor("sys reload\rexit\r", std::chrono::seconds(10)));
  const auto commands = [&rig](unsigned session) {
    std::vector<std::string> lines = ConsoleLines(rig.console, session);
    lines.erase(std::remove_if(
                    lines.begin(), lines.end(),
                    [](const std::string& l) { return l.empty() || l == "admin" || l == "6381"; }),
                lines.end());
    return lines;
  };
  EXPECT_EQ(commands(1), (std::vector<std::string>{
                             "wan link", "ip route show", "ip route flush static", "ip dns auto",
                             "wan ip dhcp", "wan restart", "wan dhcp status", "wan dhcp status",
                             "wan dhcp status", "ip route show", "ip route show", "exit"}));
  EXPECT_EQ(commands(2),
            (std::vector<std::string>{
                "wan ip dhcp", "ip dns auto", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                "ip route add 172.16.0.0 255.240.0.0 10.20.30.1",
                "wan proto pptp dhcp server url vpn.example.invalid user alice "
                "password Pa55-word auth 4 mppe 0",
                "ip nat on", "sys reload", "exit"}));
  EXPECT_EQ(rig.Setup().RouteGate, "10.20.30.1");
  // The model's closing line switches the NAT on: the result page names it.
  EXPECT_EQ(rig.Setup().ResultNat, "ip nat on");
  EXPECT_EQ(rig.Setup().ResultRoutes,
            (std::vector<std::string>{"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"}));
  const std::string routes = rig.console.Variable("routes");
  EXPECT_NE(routes.find("static 10.0.0.0 255.0.0.0 10.20.30.1 br0"), std::string::npos) << routes;
  EXPECT_NE(routes.find("static 172.16.0.0 255.240.0.0 10.20.30.1 br0"), std::string::npos)
      << routes;
  EXPECT_EQ(rig.LogText().find("Pa55-word"), std::string::npos);
}

// A route of the provider file that is no address and mask is left out and logged; the others
// and the connection are written.
TEST(StaticRouteSetup, ARouteThatIsNoAddressAndMaskIsLeftOut) {
  WanRig w(Router());
  TSetup& s = w.State();
  s.WanType = 2;
  s.WanVpn.Server = "vpn.example.invalid";
  s.ChannelLogin = "alice";
  AddRoute(s, "10.0.0.0 255.255.255.255 6.6.6.6 ;", "255.0.0.0");
  AddRoute(s, "10.1.0.0", "");
  AddRoute(s, "172.16.0.0", "255.240.0.0");
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  const auto sessions = w.Sessions();
  ASSERT_EQ(sessions.size(), 2u);
  std::vector<std::string> added;
  std::copy_if(sessions[1].begin(), sessions[1].end(), std::back_inserter(added),
               [](const std::string& l) { return l.rfind("route add", 0) == 0; });
  EXPECT_EQ(added, std::vector<std::string>{"route add 172.16.0.0 255.240.0.0 10.20.30.1"});
  EXPECT_EQ(s.ResultRoutes, std::vector<std::string>{"172.16.0.0/255.240.0.0"});
  const std::string log = w.LogText();
  EXPECT_NE(log.find("left out: \"10.0.0.0 255.255.255.255 6.6.6.6 ;\" \"255.0.0.0\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("left out: \"10.1.0.0\" \"\""), std::string::npos) << log;
}

// The sample VRX960N EE takes the PPPoE account of a tariff: its console has the commands of the
// set-up, so the account reaches the device before the chain goes on to the check.
TEST(StaticRouteSetup, TheSampleVrx960nTakesThePppoeAccount) {
  ConsoleStepsRig rig("VRX960N EE", ModelProfile("VRX960N EE"));
  TSetup& s = rig.Setup();
  s.WanType = 1;
  s.ChannelLogin = "alice";
  s.ChannelPassword = "Pa55-word";
  const StepRun run = rig.Run("algoritm_static_route_setup", kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  ASSERT_TRUE(rig.console.Journal().WaitFor("sys restart\r", std::chrono::seconds(10)));
  std::vector<std::string> lines = ConsoleLines(rig.console, 1);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) {
                               return l.empty() || l == "admin" || l == "6381" || l == "exit";
                             }),
              lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "wan link", "ip route list", "ip route flush", "wan ip dynamic", "ip dns auto",
                "wan pppoe dynamic user alice password Pa55-word auth 0 service 0 ",
                "ip nat enable", "wan save", "sys restart"}));
  // Only the NAT line of the model's closing lines is named; no route was asked for.
  EXPECT_EQ(s.ResultNat, "ip nat enable");
  EXPECT_TRUE(s.ResultRoutes.empty());
  // Its routes were listed and cleared, none written in their place: the list showed none of its
  // own, so none were removed.
  EXPECT_FALSE(s.ResultRoutesCleared);
  EXPECT_TRUE(s.ResultRoutesRemoved.empty());
  EXPECT_EQ(rig.LogText().find("Pa55-word"), std::string::npos);
}

struct NothingCase {
  const char* name;
  std::vector<std::string> outcomes;
  const char* outcome;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

class NoCommand : public ::testing::TestWithParam<NothingCase> {};

// A model with none of the set-up's commands gets nothing, not even a login, and the step does not
// name the outcome of a written connection: where the scenario has no not-supported page, the
// failure's.
TEST_P(NoCommand, WritesNothingAndSaysSo) {
  OwnModelRig w("wan", "R-724N", FamilyFile("wan", "R-724T.profile"), {.programLog = true});
  PptpTariff(w.State());
  const StepRun run = w.Run("algoritm_static_route_setup", GetParam().outcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(GetParam().outcome));
  EXPECT_EQ(run.waits, std::vector<int>{});
  EXPECT_EQ(w.console->Journal().Received(), "");
  const std::string log = w.LogText();
  EXPECT_NE(log.find("The model has no command WLAN_COM3/WAN_PPTP_DYNAMIC"), std::string::npos)
      << log;
  EXPECT_NE(log.find("nothing was written"), std::string::npos) << log;
}

std::vector<std::string> WithNotSupported() {
  std::vector<std::string> outcomes = kOutcomes;
  outcomes.push_back("DeviceNotSupported");
  return outcomes;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NoCommand,
                         ::testing::Values(NothingCase{"WithANotSupportedPage", WithNotSupported(),
                                                       "DeviceNotSupported"},
                                           NothingCase{"WithoutOne", kOutcomes,
                                                       "DeviceNotResponse"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DmzCase {
  const char* name;
  bool asked;
  std::string pcAddress;  // what the PC's routing gives toward the router
  const char* line;       // the DMZ line before the reload; nullptr: none
  const char* result;     // the result page's DMZ text holds this
};

void PrintTo(const DmzCase& c, std::ostream* out) { *out << c.name; }

class Dmz : public ::testing::TestWithParam<DmzCase> {};

// The DMZ the user asked for goes to the router through the model's command, for the PC's own
// address, and the result page says what was done; nothing is sent that the user did not ask
// for or that is no address.
TEST_P(Dmz, IsWrittenForThePcWhenAskedAndSaid) {
  const DmzCase& c = GetParam();
  WanRig w(Router());
  TSetup& s = w.State();
  s.Dmz = c.asked;
  bool asked = false;
  w.rig.Services().pc.addressToward = [&](const std::string& device) {
    asked = true;
    EXPECT_EQ(device, w.device.IP);
    return c.pcAddress;
  };
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  std::vector<std::string> lines{"wan cable", "route show",  "route clear", "wan ip dynamic",
                                 "dns auto",  "wan ip auto", "wan save",    "sys firewall on"};
  if (c.line) lines.push_back(c.line);
  lines.push_back("sys reload");
  EXPECT_EQ(w.Sessions(), std::vector<std::vector<std::string>>{lines});
  EXPECT_EQ(asked, c.asked);
  EXPECT_NE(s.ResultDmz.find(c.result), std::string::npos) << s.ResultDmz;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Dmz,
    ::testing::Values(DmzCase{"Asked", true, "192.168.1.33", "dmz on 192.168.1.33",
                              "включена для компьютера 192.168.1.33"},
                      DmzCase{"NotAsked", false, "192.168.1.33", nullptr, "не менялась"},
                      DmzCase{"NoAddressTowardTheRouter", true, "", nullptr, "не включена"},
                      DmzCase{"AnAddressWithMoreWords", true, "192.168.1.33 ; sys reset", nullptr,
                              "не включена"}),
    [](const auto& info) { return std::string(info.param.name); });

// A model without a DMZ command gets none, and the result page does not say the DMZ is on.
TEST(StaticRouteSetup, AModelWithoutADmzCommandLeavesItAndSaysSo) {
  ConsoleStepsRig rig("VRX960N EE", ModelProfile("VRX960N EE"));
  TSetup& s = rig.Setup();
  s.WanType = 1;
  s.ChannelLogin = "alice";
  s.Dmz = true;
  EXPECT_EQ(rig.Run("algoritm_static_route_setup", kOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_NE(s.ResultDmz.find("не включена"), std::string::npos) << s.ResultDmz;
  EXPECT_NE(rig.LogText().find("no command DMZ/ON"), std::string::npos);
}

// A static WAN goes through its own gateway: nothing is polled.
TEST(StaticRouteSetup, AStaticWanTakesTheTypedGatewayWithoutPolling) {
  WanRig w(Router());
  TSetup& s = w.State();
  PptpTariff(s);
  s.ManualMode = true;
  s.WanIpSettings = {.Static = true, .Ip = "10.9.0.2", .Mask = "255.255.0.0", .Gate = "10.9.0.1"};
  s.WanVpn.Login = "bob";
  s.WanVpn.Password = "b0b-pass";
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  EXPECT_EQ(w.Sessions(),
            (std::vector<std::vector<std::string>>{
                {"wan cable", "route show", "route clear", "route show"},
                {"wan ip dynamic", "dns auto", "route add 10.0.0.0 255.0.0.0 10.9.0.1",
                 "route add 172.16.0.0 255.240.0.0 10.9.0.1",
                 "wan pptp static 10.9.0.2 255.255.0.0 10.9.0.1 url vpn.example.invalid bob "
                 "b0b-pass 4 0",
                 "wan save", "sys firewall on", "sys reload"}}));
  EXPECT_EQ(run.waits, (std::vector<int>{20000, 20000}));
  EXPECT_EQ(s.ChannelLogin, "bob");
  EXPECT_EQ(w.LogText().find("b0b-pass"), std::string::npos);
}

// A tariff's static WAN: the routes go through the tariff's gateway, the one the script writes,
// not a gateway left from an address typed before.
TEST(StaticRouteSetup, AStaticTariffWanTakesTheTariffsGateway) {
  WanRig w(Router());
  TSetup& s = w.State();
  PptpTariff(s);
  s.ManualMode = false;
  s.WanIpSettings = {.Static = true, .Gate = "10.9.0.1"};
  s.FixedWanIp = "10.8.0.2";
  s.FixedWanMask = "255.255.0.0";
  s.FixedWanGate = "10.8.0.1";
  EXPECT_EQ(w.Run().outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  const std::vector<std::vector<std::string>> sessions = w.Sessions();
  ASSERT_EQ(sessions.size(), 2u) << ::testing::PrintToString(sessions);
  const std::vector<std::string>& script = sessions[1];
  for (const char* line :
       {"route add 10.0.0.0 255.0.0.0 10.8.0.1", "route add 172.16.0.0 255.240.0.0 10.8.0.1"})
    EXPECT_EQ(std::count(script.begin(), script.end(), line), 1)
        << line << " in " << ::testing::PrintToString(script);
  EXPECT_EQ(s.RouteGate, "10.8.0.1");
}

// Plain Ethernet needs no gateway and no routes: one session.
TEST(StaticRouteSetup, EthernetWritesNoRoutes) {
  WanRig w(Router());
  AddRoute(w.State(), "10.0.0.0", "255.0.0.0");
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  EXPECT_EQ(w.Sessions(),
            (std::vector<std::vector<std::string>>{{"wan cable", "route show", "route clear",
                                                    "wan ip dynamic", "dns auto", "wan ip auto",
                                                    "wan save", "sys firewall on", "sys reload"}}));
  EXPECT_EQ(run.waits, (std::vector<int>{20000}));
}

// The router's routes are listed, then cleared right after the cable check. With none written the
// result page names the router's own routes the list showed as removed, and says the routes were
// not changed where it showed none; a list it could not read leaves the page saying they were
// removed. All that only once the router answered the clear line: one it hung up on cleared
// nothing sure (and the script then finds no session), and the page does not say so.
enum class RoutesShown { NotChanged, Removed, OwnRemoved };

struct RouteClear {
  const char* name;
  const char* table;  // the router's route list
  bool dropped;
  const char* outcome;
  std::vector<std::vector<std::string>> sessions;
  bool cleared;
  RoutesShown shown;
};

void PrintTo(const RouteClear& c, std::ostream* out) { *out << c.name; }

class RoutesCleared : public ::testing::TestWithParam<RouteClear> {};

// The sample route list with a static route of the router's own.
const std::string kTableWithOwnRoute =
    std::string(wantest::kRouteTable) +
    "\n10.9.0.0        192.168.1.254   255.255.0.0     UG    0      0        0 br0";

TEST_P(RoutesCleared, TheResultPageSaysWhetherTheRoutersRoutesWereRemoved) {
  const RouteClear& c = GetParam();
  devsim::DeviceProfile profile = Router(true, c.table);
  if (c.dropped)
    profile.commands.insert(profile.commands.begin(),
                            {.command = "route clear", .action = devsim::CommandAction::Drop});
  WanRig w(std::move(profile));
  w.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
  EXPECT_EQ(w.Run().outcome, std::optional<std::string>(c.outcome));
  if (!c.dropped) w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  EXPECT_EQ(w.Sessions(), c.sessions);
  const TSetup& s = w.State();
  EXPECT_TRUE(s.ResultRoutes.empty());
  EXPECT_EQ(s.ResultRoutesCleared, c.cleared);
  // The route list the router showed before the clear is in the log, named as dropped.
  const std::string log = w.LogText();
  EXPECT_NE(log.find("those of the list above are dropped"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string(c.table).substr(0, 20)), std::string::npos) << log;
  QString shown;
  switch (c.shown) {
    case RoutesShown::NotChanged:
      shown = ProjectText(addedtexts::kWanRoutesNone);
      break;
    case RoutesShown::Removed:
      shown = ProjectText(addedtexts::kWanRoutesRemoved);
      break;
    case RoutesShown::OwnRemoved:
      shown = ProjectText(addedtexts::kWanRoutesRemovedList)
                  .arg(ProjectText(addedtexts::kDeviceRouteVia)
                           .arg("10.9.0.0/255.255.0.0", "192.168.1.254")) +
              "; " + ProjectText(addedtexts::kWanRoutesNoneWritten);
      break;
  }
  EXPECT_EQ(FillTemplate(s, "WAN_ROUTES", {}), shown);
}

const std::vector<std::string> kPlainScript = {"wan ip dynamic", "dns auto",        "wan ip auto",
                                               "wan save",       "sys firewall on", "sys reload"};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const std::vector<std::vector<std::string>> kClearedAndWritten = {
    Joined({"wan cable", "route show", "route clear"}, kPlainScript)};

INSTANTIATE_TEST_SUITE_P(
    Clears, RoutesCleared,
    ::testing::Values(RouteClear{"AnOwnRoute", kTableWithOwnRoute.c_str(), false, "Next",
                                 kClearedAndWritten, true, RoutesShown::OwnRemoved},
                      RouteClear{"NoOwnRoute", wantest::kRouteTable, false, "Next",
                                 kClearedAndWritten, false, RoutesShown::NotChanged},
                      RouteClear{"AListNotRead", "route: unknown option", false, "Next",
                                 kClearedAndWritten, true, RoutesShown::Removed},
                      RouteClear{"HungUpOn",
                                 wantest::kRouteTable,
                                 true,
                                 "DeviceNotResponse",
                                 {{"wan cable", "route show", "route clear"}},
                                 false,
                                 RoutesShown::NotChanged}),
    [](const auto& info) { return std::string(info.param.name); });

// The static routes a routing table holds, each with its gateway: the rows to a network through a
// gateway; neither the default route nor the routes of the router's own networks. A reply with a
// row of the table's form was read, routes or not; one without (a refusal, nothing) was not. A
// row that starts as a route does but does not read is among them as its text with no gateway:
// the clear would remove it unseen otherwise.
TEST(StaticRoutesListed, AreTheRowsToANetworkThroughAGateway) {
  const struct {
    const char* table;
    bool read;
    std::vector<TDeviceRoute> routes;
  } cases[] = {
      {wantest::kRouteTable, true, {}},
      {"Destination     Gateway         Genmask         Flags Iface\r\n"
       "10.9.0.0        192.168.1.254   255.255.0.0     UG    br0\r\n"
       "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1\r\n"
       "10.0.0.0        10.20.30.1      255.0.0.0       UGH   eth1\r\n"
       "192.168.1.0     0.0.0.0         255.255.255.0   U     br0",
       true,
       {{"10.9.0.0/255.255.0.0", "192.168.1.254"}, {"10.0.0.0/255.0.0.0", "10.20.30.1"}}},
      {"Destination     Gateway         Genmask         Flags Iface\r\n"
       "10.9.0.0/16 via 192.168.1.254 dev br0\r\n"
       "10.0.0.0        10.20.30.1      255.0.0.0       UG    eth1\r\n"
       "192.168.1.0     0.0.0.0         255.255.255.0   U     br0",
       true,
       {{"10.9.0.0/16 via 192.168.1.254 dev br0", ""}, {"10.0.0.0/255.0.0.0", "10.20.30.1"}}},
      {"10.9.0.0 192.168.1.254 255.255.0.0", false, {{"10.9.0.0 192.168.1.254 255.255.0.0", ""}}},
      {"10.9.0.0 192.168.1.300 255.255.0.0 UG br0",
       false,
       {{"10.9.0.0 192.168.1.300 255.255.0.0 UG br0", ""}}},
      {"Invalid command", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const wan::ListedRoutes listed = wan::StaticRoutesListed(c.table);
    EXPECT_EQ(listed.read, c.read) << c.table;
    EXPECT_EQ(listed.routes, c.routes) << c.table;
  }
}

// The static routes a gateway's route list holds, each with its gateway: the rows to a network
// through a gateway outside it; neither the default route nor the gateway's own networks, whose
// gateway lies inside them. A list of those alone was read all the same. A row that starts as a
// route does but does not read is among them as its text with no gateway.
TEST(PrefixRoutesListed, AreTheRowsToANetworkThroughAGatewayOutsideIt) {
  const char* const ownNetworks =
      "Dest            FF Len Interface  Gateway         Metric stat\r\n"
      "default         00 0   enet1      10.20.0.1       2      041b\r\n"
      "10.20.0.0       00 24  enet1      10.20.0.5       1      041b\r\n"
      "192.168.1.0     00 24  br0        192.168.1.1     1      041b";
  const struct {
    std::string table;
    bool read;
    std::vector<TDeviceRoute> routes;
  } cases[] = {
      {ownNetworks, true, {}},
      {std::string(ownNetworks) +
           "\r\n10.9.0.0        00 16  br0        192.168.1.254   2      041b"
           "\r\n172.20.5.0      00 24  enet1      10.20.0.1       2      041b",
       true,
       {{"10.9.0.0/255.255.0.0", "192.168.1.254"}, {"172.20.5.0/255.255.255.0", "10.20.0.1"}}},
      {"default 00 0 enet1 10.20.0.1", true, {}},
      {"10.9.0.0 00 33 br0 192.168.1.254", false, {{"10.9.0.0 00 33 br0 192.168.1.254", ""}}},
      {"10.9.0.0 00 16x br0 192.168.1.254", false, {{"10.9.0.0 00 16x br0 192.168.1.254", ""}}},
      {"10.9.0.0 00 16 br0 192.168.1.300", false, {{"10.9.0.0 00 16 br0 192.168.1.300", ""}}},
      {"10.9.0.0 00 16 br0", false, {{"10.9.0.0 00 16 br0", ""}}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const wan::ListedRoutes listed = wan::PrefixRoutesListed(c.table);
    EXPECT_EQ(listed.read, c.read) << c.table;
    EXPECT_EQ(listed.routes, c.routes) << c.table;
  }
}

// A router with static routes of its own: the set-up names them first and changes nothing; run
// again for the same routes (the page that named them passed) it clears them, and the result page
// names those removed beside those written. A scenario without that page clears them at once. A
// row of the list the wizard cannot read (a newer firmware's form) may be a route the clear
// removes: it is named as such, as the routes are, and never cleared unseen.
TEST(StaticRouteSetup, TheRoutersOwnRoutesAreNamedBeforeTheyAreCleared) {
  const std::string unread = "10.9.0.0/16 via 192.168.1.254 dev br0 <office>";
  const struct {
    std::string row;
    TDeviceRoute own;
    QString page;     // ROUTER_ROUTES
    QString removed;  // in WAN_ROUTES
  } cases[] = {
      {"10.9.0.0        192.168.1.254   255.255.0.0     UG    0      0        0 br0",
       {"10.9.0.0/255.255.0.0", "192.168.1.254"},
       ProjectText(addedtexts::kDeviceRouteVia).arg("10.9.0.0/255.255.0.0", "192.168.1.254"),
       ProjectText(addedtexts::kDeviceRouteVia).arg("10.9.0.0/255.255.0.0", "192.168.1.254")},
      {unread,
       {unread, ""},
       HtmlEscape(ProjectText(addedtexts::kDeviceRouteUnread).arg(QString::fromStdString(unread))),
       HtmlEscape(QString::fromStdString(unread))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string table = std::string(wantest::kRouteTable) + "\n" + c.row;
    std::vector<std::string> outcomes = kOutcomes;
    outcomes.push_back("RouterRoutes");
    WanRig w(Router(true, table));
    PptpTariff(w.State());
    const StepRun named = w.rig.Run("algoritm_static_route_setup", outcomes);
    EXPECT_EQ(named.outcome, std::optional<std::string>("RouterRoutes"));
    const std::vector<TDeviceRoute> own = {c.own};
    EXPECT_EQ(w.State().RouterRoutesShown, own);
    EXPECT_EQ(FillTemplate(w.State(), "ROUTER_ROUTES", {}), c.page);
    ASSERT_EQ(w.Sessions().size(), 1u);
    EXPECT_EQ(w.Sessions().front(), (std::vector<std::string>{"wan cable", "route show"}))
        << "nothing is cleared before the page";

    const StepRun cleared = w.rig.Run("algoritm_static_route_setup", outcomes);
    EXPECT_EQ(cleared.outcome, std::optional<std::string>("Next"));
    w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
    const auto sessions = w.Sessions();
    ASSERT_GE(sessions.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(sessions[1].begin(), sessions[1].begin() + 3),
              (std::vector<std::string>{"wan cable", "route show", "route clear"}));
    const TSetup& s = w.State();
    EXPECT_EQ(s.ResultRoutesRemoved, own);
    EXPECT_TRUE(s.RouterRoutesShown.empty()) << "a later set-up names them again";
    const QString shown = FillTemplate(s, "WAN_ROUTES", {});
    for (const QString& route :
         {QString("10.0.0.0/255.0.0.0"), QString("172.16.0.0/255.240.0.0"), c.removed})
      EXPECT_TRUE(shown.contains(route)) << route.toStdString() << ": " << shown.toStdString();

    WanRig plain(Router(true, table));
    PptpTariff(plain.State());
    EXPECT_EQ(plain.Run().outcome, std::optional<std::string>("Next"));
    plain.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
    EXPECT_EQ(plain.State().ResultRoutesRemoved, own);
  }
}

// An earlier step's event-driven session, still busy, holds the router's console: it is ended
// with the exit command before the set-up logs in.
TEST(StaticRouteSetup, ABusyEventSessionIsClosedFirst) {
  devsim::DeviceProfile profile = Router();
  profile.loginStyle = devsim::LoginStyle::Menu;
  profile.prompt = "ras> ";
  WanRig w(std::move(profile));
  w.telnet2->Connect();
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.telnet2->Connected(); }, 5000));
  ASSERT_TRUE(w.console->Journal().WaitFor("8\r", std::chrono::seconds(5)));
  QTest::qWait(TTelnet2::kLoginQuietMs + 300);
  ASSERT_TRUE(w.telnet2->Busy());
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_FALSE(w.telnet2->Connected());
  EXPECT_EQ(ConsoleLines(*w.console, 1).back(), "exit");
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  const std::vector<std::string> setup = ConsoleLines(*w.console, 2);
  const auto cable = std::find(setup.begin(), setup.end(), "wan cable");
  ASSERT_NE(cable, setup.end());
  EXPECT_EQ(std::vector<std::string>(cable, setup.end()),
            (std::vector<std::string>{"wan cable", "route show", "route clear", "wan ip dynamic",
                                      "dns auto", "wan ip auto", "wan save", "sys firewall on",
                                      "sys reload"}));
}

TEST(StaticRouteSetup, AnUnpluggedCableStopsBeforeAnyRouteIsCleared) {
  devsim::DeviceProfile profile = Router();
  for (devsim::Assignment& variable : profile.variables)
    if (variable.name == "cable") variable.value = "down";
  WanRig w(std::move(profile));
  PptpTariff(w.State());
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("CheckWAN"));
  w.console->Journal().WaitFor("exit\r", std::chrono::seconds(10));
  EXPECT_EQ(w.Sessions(), (std::vector<std::vector<std::string>>{{"wan cable"}}));
  EXPECT_EQ(ConsoleLines(*w.console, 1).back(), "exit");
}

// A router that hangs up on the cable check has not said the cable is up.
TEST(StaticRouteSetup, NoAnswerToTheCableCheckChangesNothing) {
  devsim::DeviceProfile profile = Router();
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "wan cable") rule.action = devsim::CommandAction::Drop;
  WanRig w(std::move(profile));
  PptpTariff(w.State());
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(w.Sessions(), (std::vector<std::vector<std::string>>{{"wan cable"}}));
  EXPECT_NE(w.LogText().find("did not answer the WAN cable check"), std::string::npos);
}

struct CountCase {
  const char* name;
  int extraBridgeLines;
  bool added;
};

class RouteCount : public ::testing::TestWithParam<CountCase> {};

// The sample table names br0 once and eth1 twice; more lines on the bridge are routes the
// router holds already.
TEST_P(RouteCount, MoreThanFiveInterfaceNamesMeanTheRoutesAreThere) {
  std::string table = wantest::kRouteTable;
  for (int i = 0; i < GetParam().extraBridgeLines; ++i)
    table += "\n10." + std::to_string(i) + ".0.0 10.20.30.1 255.255.0.0 UG 0 0 0 br0";
  WanRig w(Router(true, table));
  PptpTariff(w.State());
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  w.console->Journal().WaitFor("sys reload\r", std::chrono::seconds(10));
  const auto sessions = w.Sessions();
  ASSERT_EQ(sessions.size(), 2u);
  const auto added = std::count_if(sessions[1].begin(), sessions[1].end(),
                                   [](const auto& l) { return l.rfind("route add", 0) == 0; });
  EXPECT_EQ(added, GetParam().added ? 2 : 0);
  // The result page names only routes that went out.
  EXPECT_EQ(w.State().ResultRoutes.size(), GetParam().added ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, RouteCount,
                         ::testing::Values(CountCase{"Five", 2, true},
                                           CountCase{"Eight", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GateFailCase {
  const char* name;
  bool addressComes;
  std::string table;
  bool manual;
  const char* outcome;
  int statusPolls, routeReads;
  const char* logged;
};

void PrintTo(const GateFailCase& c, std::ostream* out) { *out << c.name; }

class NoGate : public ::testing::TestWithParam<GateFailCase> {};

TEST_P(NoGate, EndsInTheGatewayErrorWithinItsBoundsAndSendsNoScript) {
  const GateFailCase& c = GetParam();
  WanRig w(Router(c.addressComes, c.table));
  PptpTariff(w.State());
  w.State().ManualMode = c.manual;
  w.State().RouteGate = "stale";
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(w.State().RouteGate, "");
  const auto sessions = w.Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  const auto& lines = sessions[0];
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan dhcp status"), c.statusPolls);
  // The route list read before the clear, for the log, is no read of the gateway.
  const auto cleared = std::find(lines.begin(), lines.end(), "route clear");
  ASSERT_NE(cleared, lines.end());
  EXPECT_EQ(std::count(cleared, lines.end(), "route show"), c.routeReads);
  EXPECT_EQ(lines.back(), c.routeReads ? "route show" : "wan dhcp status");
  // Each poll and each read but the last waits ten seconds, after the wait before the login.
  std::vector<int> waits(c.statusPolls + std::max(c.routeReads - 1, 0), 10000);
  waits.insert(waits.begin(), 20000);
  EXPECT_EQ(run.waits, waits);
  EXPECT_NE(w.LogText().find(c.logged), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Routers, NoGate,
    ::testing::Values(
        GateFailCase{"NoAddressTariff", false, wantest::kRouteTable, false, "GetGateErrorA", 20, 0,
                     "no address after 20 polls"},
        GateFailCase{"NoAddressManual", false, wantest::kRouteTable, true, "GetGateErrorM", 20, 0,
                     "no address after 20 polls"},
        GateFailCase{"NoDefaultRoute", true, "10.20.30.0 0.0.0.0 255.255.255.0 U 0 0 0 eth1", false,
                     "GetGateErrorA", 3, 10, "no default route after 10 reads"},
        // A gateway column with more than an address in it is no gateway.
        GateFailCase{"AGatewayWithAnotherCommand", true, "0.0.0.0 1.2;x.y.z 0.0.0.0 UG 0 0 0 eth1",
                     false, "GetGateErrorA", 3, 10, "\"1.2;x.y.z\" is no IPv4 address"},
        GateFailCase{"AGatewayInMarkup", true, "0.0.0.0 <b>1.2.3.4</b> 0.0.0.0 UG 0 0 0 eth1", true,
                     "GetGateErrorM", 3, 10, "is no IPv4 address"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
  StopKind kind;
  int atWait;  // 1: the wait before the login; 2: the first wait for the WAN address
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << StopName(c.kind) << " at wait " << c.atWait;
}

class StopDuringWaits : public ::testing::TestWithParam<StopCase> {};

// Cancel, exit or the wizard's end stop the waits and polls: the chain ends at the step and no
// script is sent.
TEST_P(StopDuringWaits, EndTheStepBeforeTheScript) {
  const StopCase& c = GetParam();
  WanRig w(Router(false));
  PptpTariff(w.State());
  StopAtWait stop(w.rig.Waits(), w.State(), c.atWait,
                  [&w, &c] { RaiseStop(w.State(), w.rig.Services(), c.kind); });
  w.rig.Services().waits = &stop;
  const StepRun run = w.Run();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::nullopt);
  std::vector<int> waits{20000};
  if (c.atWait == 2) waits.push_back(10000);
  EXPECT_EQ(run.waits, waits);
  if (c.atWait == 2) {
    ASSERT_TRUE(w.console->Journal().WaitFor("exit\r", std::chrono::seconds(10)));
  }
  const auto sessions = w.Sessions();
  if (c.atWait == 1) {
    EXPECT_EQ(w.console->Journal().Received(), "") << "nothing sent";
  } else {
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(std::count(sessions[0].begin(), sessions[0].end(), "wan dhcp status"), 0);
    EXPECT_EQ(ConsoleLines(*w.console, 1).back(), "exit");
  }
  EXPECT_NE(w.LogText().find("ends before its script is sent"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopDuringWaits,
                         ::testing::Values(StopCase{StopKind::Cancel, 1},
                                           StopCase{StopKind::Cancel, 2},
                                           StopCase{StopKind::End, 2}, StopCase{StopKind::Exit, 2}),
                         [](const auto& info) {
                           return std::string(StopName(info.param.kind)) + "AtWait" +
                                  std::to_string(info.param.atWait);
                         });

// The router's WAN restarts to learn the provider's gateway: a stop the user asks meanwhile is a
// restart's, asked first and waiting for the WAN to be back; the lines before it were written.
TEST(StaticRouteSetup, TheWanRestartIsAWriteAStopWaitsFor) {
  WanRig w(Router(false));
  PptpTariff(w.State());
  bool writing = false;
  const AddedText* question = nullptr;
  StopAtWait during(w.rig.Waits(), w.State(), 2, [&] {
    writing = DeviceWriting(w.rig.Services());
    question = &StopQuestion(w.rig.Services());
  });
  w.rig.Services().waits = &during;
  const StepRun run = w.Run();
  EXPECT_EQ(run.error, "");
  EXPECT_TRUE(writing) << "the WAN's restart is under way";
  EXPECT_EQ(question, &addedtexts::kRestartStopQuestion);
  EXPECT_FALSE(DeviceWriting(w.rig.Services())) << "the restart's write ends with the step";
}

// A value no console line can take is found before the router is touched.
TEST(StaticRouteSetup, AControlCharacterInAValueSendsNothing) {
  WanRig w(Router());
  PptpTariff(w.State());
  w.State().ChannelPassword = "Pa55\r\nsys reset";
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(run.waits, std::vector<int>{});
  EXPECT_EQ(w.console->Journal().Received(), "");
  EXPECT_NE(w.LogText().find("cannot be sent"), std::string::npos);
}

// The router hangs up on the connection line: the rest of the script is not sent and the
// set-up does not count as done.
TEST(StaticRouteSetup, ADropInTheMiddleOfTheScriptIsNoSuccess) {
  devsim::DeviceProfile profile = Router();
  profile.commands.push_back(
      {.command = "wan pptp dynamic ", .prefix = true, .action = devsim::CommandAction::Drop});
  WanRig w(std::move(profile));
  PptpTariff(w.State());
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  const auto sessions = w.Sessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[1].back(), "wan pptp dynamic url vpn.example.invalid alice Pa55-word 4 0");
  EXPECT_NE(w.LogText().find("stopped answering in the middle of the WAN set-up"),
            std::string::npos);
}

// A connection type the script has no line for is said, and the router is not touched: its routes
// are not cleared, and no "Next" claims a connection that was not written.
TEST(StaticRouteSetup, AnUnknownConnectionTypeIsSaidAndNothingIsWritten) {
  WanRig w(Router());
  w.State().WanType = 9;
  const StepRun run = w.Run();
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(w.rig.Messages(), std::vector<QString>{"Unnown provider connect type!"});
  EXPECT_EQ(run.waits, std::vector<int>{});
  EXPECT_EQ(w.console->Journal().Received(), "");
  EXPECT_NE(w.LogText().find("nothing was written to the router"), std::string::npos);
}

}  // namespace
