// The static route actions that talk to the device, against a simulated Ethernet router on
// loopback: the routes written through one gateway, the gateway learned from the device's route
// listing, the login tries bounded and stopped by the user, and the ADSL provider-network probe
// with its route script, each leaving the console.

#include <gtest/gtest.h>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/routes/RoutesRig.h"

namespace {

using routestest::Profile;
using routestest::RoutesRig;
using Lines = std::vector<std::string>;

// ---- Writing the routes ----

TEST(RouteSetup, ThreeRoutesGiveThreeAddLinesThroughOneGateway) {
  RoutesRig rig(Profile(routestest::RouterCommands()));
  // RouterCommands gives the simulated router's usual command replies, and Profile turns that text
  // into the profile the rig's loopback device answers from.
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"},
                 {"172.16.0.0", "255.240.0.0"},
                 {"192.168.100.0", "255.255.255.0"}});
  // A session only opens when both RoutesWanted is set and the gateway is one address;
  // RouteSetupSkips takes each of these away in turn.
  rig.State().RoutesWanted = true;
  rig.State().WanIpSettings.Gate = "10.20.30.1";
  // Run executes the named step with its allowed outcomes; the result holds the outcome it named
  // and every wait it asked for, in order.
  const StepRun run = rig.Run("algoritm_wan_sroute_setup", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // Session 1's lines are captured while the device still reads them, so waiting for the closing
  // "exit" keeps Lines from being read before the step has finished writing.
  rig.AwaitLastLine(1, "exit");
  EXPECT_EQ(rig.Lines(1),
            (Lines{"admin", "6381", "ip route flush", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                   "ip route add 172.16.0.0 255.240.0.0 10.20.30.1",
                   "ip route add 192.168.100.0 255.255.255.0 10.20.30.1", "exit"}));
  // One 30 s wait before the login, 2 s after leaving the console.
  EXPECT_EQ(run.waits, (std::vector<int>{30000, 2000}));
  EXPECT_TRUE(rig.Logged("Telnet3 reply: OK"));
}

// One configuration under which the setup step must still name Next but open no session at all.
struct SkipCase {
  const char* name;
  bool wanted;
  std::vector<std::pair<std::string, std::string>> routes;
  std::string gate;
  const char* logged;  // nullptr: nothing to say
};

// Makes gtest print a failing case by its name rather than as the struct's raw bytes.
void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

class RouteSetupSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RouteSetupSkips, WithoutRoutesOrAGatewayAddressNothingIsSent) {
  const SkipCase& c = GetParam();
  RoutesRig rig(Profile(routestest::RouterCommands()));
  rig.SetRoutes(c.routes);
  rig.State().RoutesWanted = c.wanted;
  rig.State().WanIpSettings.Gate = c.gate;
  const StepRun run = rig.Run("algoritm_wan_sroute_setup", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // Zero sessions means the device was never even connected to, not only that no route line was
  // sent.
  EXPECT_EQ(rig.Sessions(), 0u);
  // Cases where the step skips without a log line carry nullptr, so nothing is checked for them.
  if (c.logged) {
    EXPECT_TRUE(rig.Logged(c.logged)) << c.logged;
  }
}

// The lambda's names become the test-name suffixes, for example Cases/RouteSetupSkips.NoGateway/….
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteSetupSkips,
    ::testing::Values(
        SkipCase{"NotWanted", false, {{"10.0.0.0", "255.0.0.0"}}, "10.20.30.1", nullptr},
        SkipCase{"AnEmptyList", true, {}, "10.20.30.1", nullptr},
        // The marker of a gateway that could not be learned is never a route's gateway.
        SkipCase{"TheConnectErrorMarker",
                 true,
                 {{"10.0.0.0", "255.0.0.0"}},
                 "#ERR_CONNECT#",
                 "no static route is written"},
        SkipCase{"NoGateway", true, {{"10.0.0.0", "255.0.0.0"}}, "", "no static route is written"},
        SkipCase{"AGatewayWithMoreWords",
                 true,
                 {{"10.0.0.0", "255.0.0.0"}},
                 "10.20.30.1 metric 1",
                 "no static route is written"}),
    [](const auto& info) { return info.param.name; });

// A listed net holding spaces and more words is not an address, so that one route is dropped with
// a log line and the rest are still written.
TEST(RouteSetup, ARouteThatIsNoAddressIsLeftOut) {
  RoutesRig rig(Profile(routestest::RouterCommands()));
  rig.SetRoutes({{"10.0.0.0 255.0.0.0 1.2.3.4$", "255.0.0.0"}, {"172.16.0.0", "255.240.0.0"}});
  rig.State().RoutesWanted = true;
  rig.State().WanIpSettings.Gate = "10.20.30.1";
  rig.Run("algoritm_wan_sroute_setup", {"Next"});
  rig.AwaitLastLine(1, "exit");
  EXPECT_EQ(rig.Lines(1), (Lines{"admin", "6381", "ip route flush",
                                 "ip route add 172.16.0.0 255.240.0.0 10.20.30.1", "exit"}));
  EXPECT_TRUE(rig.Logged("left out"));
}

// The drop rule for the second route's add line is placed ahead of the router's usual commands, so
// the device hangs up exactly on that line.
TEST(RouteSetup, ADeviceThatHangsUpMidwayEndsTheWritingWithALogLine) {
  RoutesRig rig(Profile(R"(
[command ip route add 172.16.0.0 *]
action = drop
)" + routestest::RouterCommands()));
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"},
                 {"172.16.0.0", "255.240.0.0"},
                 {"192.168.100.0", "255.255.255.0"}});
  rig.State().RoutesWanted = true;
  rig.State().WanIpSettings.Gate = "10.20.30.1";
  const StepRun run = rig.Run("algoritm_wan_sroute_setup", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The log line quotes the full add line that got no answer.
  EXPECT_TRUE(rig.Logged("no answer to ip route add 172.16.0.0 255.240.0.0 10.20.30.1"));
  // Only the flush and the first two adds are compared, past the two login lines; what the step
  // sends after the dropped line is not checked.
  const Lines lines = rig.Lines(1);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 5),
            (Lines{"ip route flush", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                   "ip route add 172.16.0.0 255.240.0.0 10.20.30.1"}));
}

// With a password the device refuses, every login try fails.
TEST(RouteSetup, ARefusedLoginIsTriedTenTimesThenGivenUp) {
  RoutesRig rig(Profile(routestest::RouterCommands()));
  rig.device.Password = "not-the-password";
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  rig.State().RoutesWanted = true;
  rig.State().WanIpSettings.Gate = "10.20.30.1";
  const StepRun run = rig.Run("algoritm_wan_sroute_setup", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // Each of the ten tries asks for one 30 s wait before its login, and no 2 s wait appears, since
  // that one only follows leaving a logged-in console.
  EXPECT_EQ(run.waits, std::vector<int>(10, 30000));
  // Each try opens its own session, so ten tries leave ten sessions.
  EXPECT_EQ(rig.Sessions(), 10u);
  // Sessions are counted from 1; no line of any failed session may carry a route command.
  for (unsigned session = 1; session <= rig.Sessions(); ++session)
    for (const std::string& line : rig.Lines(session))
      EXPECT_EQ(line.find("ip route"), std::string::npos);
  EXPECT_TRUE(rig.Logged("after 10 tries"));
}

// Parameterised over the kind of stop that the user or the wizard raises.
class LoginStops : public ::testing::TestWithParam<StopKind> {};

TEST_P(LoginStops, CancelOrTheWizardsEndStopTheLoginTries) {
  RoutesRig rig(Profile(routestest::RouterCommands()));
  rig.device.Password = "not-the-password";
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  rig.State().RoutesWanted = true;
  rig.State().WanIpSettings.Gate = "10.20.30.1";
  // The rig's waits are wrapped so that the chosen stop is raised from inside the waits; by the
  // count checked below, the login tries stop after two sessions.
  StopAtWait waits(rig.rig.Waits(), rig.State(), 3,
                   [&] { RaiseStop(rig.State(), rig.rig.Services(), GetParam()); });
  // The services point at the local waits object, which lives until the test ends and so outlasts
  // the Run.
  rig.rig.Services().waits = &waits;
  const StepRun run = rig.Run("algoritm_wan_sroute_setup", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // A stop still ends the step with Next, after two sessions instead of ten.
  EXPECT_EQ(rig.Sessions(), 2u);
  EXPECT_TRUE(rig.Logged("stopped"));
}

// The three stop kinds; StopName gives each test its suffix.
INSTANTIATE_TEST_SUITE_P(Stops, LoginStops,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

// ---- Learning the gateway ----

void DynamicPptpWithRoutes(RoutesRig& rig) {
  // The setup from which learning is needed: routes wanted, a list that is not empty, WAN type 1
  // with an address that is not static, and a preset gateway.
  rig.SetRoutes({{"10.0.0.0", "255.0.0.0"}});
  rig.State().RoutesWanted = true;
  rig.State().WanType = 1;
  rig.State().WanIpSettings.Static = false;
  // The preset gateway differs from the listed one, so whether it was kept or replaced can be seen
  // afterwards.
  rig.State().WanIpSettings.Gate = "10.99.99.1";
}

TEST(RouteGate, IsLearnedFromTheLastLineOfTheRouteListing) {
  RoutesRig rig(Profile(routestest::RouterCommands()));
  DynamicPptpWithRoutes(rig);
  const StepRun run = rig.Run("algoritm_wan_sroute_get_gate", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The preset gateway is replaced by the gateway column of the listing's last line.
  EXPECT_EQ(rig.State().WanIpSettings.Gate, "10.20.30.1");
  // Learning takes two sessions: the first switches the address settings to dynamic and reloads,
  // the second lists the routes; waiting for session 2's exit covers both of them.
  rig.AwaitLastLine(2, "exit");
  EXPECT_EQ(rig.Lines(1),
            (Lines{"admin", "6381", "ip dns auto", "wan ip dynamic", "wan reload", "exit"}));
  EXPECT_EQ(rig.Lines(2), (Lines{"admin", "6381", "ip route show", "exit"}));
  // Only one 30 s wait is asked for across both sessions.
  EXPECT_EQ(run.waits, (std::vector<int>{30000}));
  EXPECT_TRUE(rig.Logged("Telnet3: reload"));
  // The listing reply is logged, and it starts with its header.
  EXPECT_TRUE(rig.Logged("Telnet3 reply: Destination"));
}

// The profile replaces the device's whole command set; an empty password keeps the device's own
// password.
struct GateCase {
  const char* name;
  std::string profile;
  std::string password;
  const char* logged;
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class RouteGateFails : public ::testing::TestWithParam<GateCase> {};

TEST_P(RouteGateFails, LeavesTheGatewayAsItWasAndNamesNext) {
  const GateCase& c = GetParam();
  RoutesRig rig(Profile(c.profile));
  if (!c.password.empty()) rig.device.Password = c.password;
  DynamicPptpWithRoutes(rig);
  const StepRun run = rig.Run("algoritm_wan_sroute_get_gate", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // Every failure keeps the preset gateway rather than clearing it.
  EXPECT_EQ(rig.State().WanIpSettings.Gate, "10.99.99.1");
  EXPECT_TRUE(rig.Logged(c.logged)) << c.logged;
}

// The three failures are a refused login, a last line whose gateway is "*", and a device that
// drops the listing; each one logs its own reason.
INSTANTIATE_TEST_SUITE_P(Cases, RouteGateFails,
                         ::testing::Values(GateCase{"ARefusedLogin", routestest::RouterCommands(),
                                                    "not-the-password", "stays as it was"},
                                           GateCase{"AListingWithoutAGateway", R"(
[command ip route show]
reply = Destination     Gateway         Genmask
reply = 10.20.30.0      *               255.255.255.0
[command *]
reply = OK
)",
                                                    "", "names no gateway address"},
                                           GateCase{"ADeviceThatDropsTheListing", R"(
[command ip route show]
action = drop
[command *]
reply = OK
)",
                                                    "", "No route listing"}),
                         [](const auto& info) { return info.param.name; });

// Each case differs from DynamicPptpWithRoutes in the fields given here, so that learning is not
// needed.
struct NotNeededCase {
  const char* name;
  bool wanted;
  bool empty;
  uint8_t wanType;
  bool staticIp;
};

void PrintTo(const NotNeededCase& c, std::ostream* out) { *out << c.name; }

class RouteGateNotNeeded : public ::testing::TestWithParam<NotNeededCase> {};

TEST_P(RouteGateNotNeeded, SendsNothing) {
  const NotNeededCase& c = GetParam();
  RoutesRig rig(Profile(routestest::RouterCommands()));
  DynamicPptpWithRoutes(rig);
  rig.State().RoutesWanted = c.wanted;
  // Clears the list that DynamicPptpWithRoutes filled.
  if (c.empty) rig.State().Routes.clear();
  rig.State().WanType = c.wanType;
  rig.State().WanIpSettings.Static = c.staticIp;
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_get_gate", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Sessions(), 0u);
  // With no session, the preset gateway stays as it was.
  EXPECT_EQ(rig.State().WanIpSettings.Gate, "10.99.99.1");
}

INSTANTIATE_TEST_SUITE_P(Cases, RouteGateNotNeeded,
                         ::testing::Values(NotNeededCase{"NotWanted", false, false, 1, false},
                                           NotNeededCase{"NoRoutes", true, true, 2, false},
                                           NotNeededCase{"PlainEthernet", true, false, 0, false},
                                           NotNeededCase{"AStaticAddress", true, false, 3, true}),
                         [](const auto& info) { return info.param.name; });

// ---- The ADSL provider-network probe ----

std::string ProbeProfile(const std::string& wan0, const std::string& wan1) {
  // The reply texts given for wan0 and wan1 are spliced into the profile, and every addrom command
  // is answered with OK.
  return Profile(R"(
[command ip ifconfig wan0]
reply = )" + wan0 +
                 R"(
[command ip ifconfig wan1]
reply = )" + wan1 +
                 R"(
[command ip route addrom *]
reply = OK
)");
}

TEST(ProviderNetworkProbe, SendsTheRouteScriptThroughTheOneAddressOfTheProviderNetwork) {
  RoutesRig rig(ProbeProfile("wan0: inet 10.254.17.9, mask 255.255.0.0",
                             "wan1: inet 10.253.4.20, mask 255.255.255.0"));
  // The tariff's flag; without it the probe opens no session, as IsNotRunWhenTheTariffNeedsNoRoute
  // checks.
  rig.State().StaticRouteNeeded = true;
  rig.State().RouteName = "isp";
  rig.State().RouteSubnetIp = "10.0.0.0";
  rig.State().RouteSubnetMask = "255.0.0.0";
  const StepRun run = rig.Run("algoritm_is_need_static_route", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The second interface's provider network wins.
  EXPECT_EQ(rig.State().RouteGate, "10.253.4.1");
  // This console is left with "sys quit", not "exit".
  rig.AwaitLastLine(1, "sys quit");
  // An empty line is sent between the two ifconfig probes and the route script.
  EXPECT_EQ(rig.Lines(1),
            (Lines{"admin", "6381", "sys atsh", "ip ifconfig wan0", "ip ifconfig wan1", "",
                   "ip route addrom name isp", "ip route addrom set 10.0.0.0 255.0.0.0 10.253.4.1",
                   "ip route addrom save", "sys quit"}));
  // One 3 s wait in all.
  EXPECT_EQ(run.waits, (std::vector<int>{3000}));
}

// A gateway set before the run is cleared when neither interface gives a provider address.
TEST(ProviderNetworkProbe, WithoutAProviderNetworkSendsNoScriptAndLeavesTheConsole) {
  RoutesRig rig(ProbeProfile("wan0: inet 192.0.2.7, mask 255.255.255.0", "wan1: not available"));
  rig.State().StaticRouteNeeded = true;
  rig.State().RouteGate = "10.254.1.1";
  EXPECT_EQ(rig.Run("algoritm_is_need_static_route", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.State().RouteGate, "");
  rig.AwaitLastLine(1, "sys quit");
  EXPECT_EQ(rig.Lines(1), (Lines{"admin", "6381", "sys atsh", "ip ifconfig wan0",
                                 "ip ifconfig wan1", "sys quit"}));
}

// One probe reply and tariff network, with the route line expected in the script, if any.
struct ProbeValueCase {
  const char* name;
  std::string wan0;
  // subnetBits is a prefix length used when the mask is empty: "8" gives 255.0.0.0.
  std::string subnetIp, subnetMask, subnetBits;
  std::string sentRoute;  // empty: no route script is sent
  const char* logged;     // nullptr: nothing to say
};

void PrintTo(const ProbeValueCase& c, std::ostream* out) { *out << c.name; }

class ProbeValues : public ::testing::TestWithParam<ProbeValueCase> {};

// Only addresses reach the route script: the provider's address as the device names it, the
// tariff's network and its mask; anything else sends no script and says why.
TEST_P(ProbeValues, OnlyAddressesGoIntoTheRouteScript) {
  const ProbeValueCase& c = GetParam();
  RoutesRig rig(ProbeProfile(c.wan0, "wan1: not available"));
  rig.State().StaticRouteNeeded = true;
  rig.State().RouteName = "isp";
  rig.State().RouteSubnetIp = c.subnetIp;
  rig.State().RouteSubnetMask = c.subnetMask;
  rig.State().RouteSubnetBits = c.subnetBits;
  EXPECT_EQ(rig.Run("algoritm_is_need_static_route", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  rig.AwaitLastLine(1, "sys quit");
  const Lines lines = rig.Lines(1);
  // When no script is sent, what follows the two probes must be exactly "sys quit", with no empty
  // line.
  if (c.sentRoute.empty()) {
    const Lines head{"admin", "6381", "sys atsh", "ip ifconfig wan0", "ip ifconfig wan1"};
    // Guards the iterator arithmetic on the next line.
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(head.size()), lines.end()),
              Lines{"sys quit"});
  } else {
    EXPECT_EQ(lines, (Lines{"admin", "6381", "sys atsh", "ip ifconfig wan0", "ip ifconfig wan1", "",
                            "ip route addrom name isp", "ip route addrom set " + c.sentRoute,
                            "ip route addrom save", "sys quit"}));
  }
  if (c.logged) {
    EXPECT_TRUE(rig.Logged(c.logged)) << c.logged;
  }
}

// Only the first case sends a script; the others have host text with extra words, a network with a
// second route in it, no mask and no prefix, or a prefix above 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeValues,
    ::testing::Values(
        ProbeValueCase{"AMaskFromThePrefixLength", "wan0: inet 10.254.17.9, mask 255.255.0.0",
                       "10.0.0.0", "", "8", "10.0.0.0 255.0.0.0 10.254.17.1", nullptr},
        ProbeValueCase{"AnAddressWithMoreWords", "wan0: inet 10.254.17.9 key reboot.x, mask",
                       "10.0.0.0", "255.0.0.0", "", "", "is no IPv4 address"},
        ProbeValueCase{"ANetworkWithASecondRoute", "wan0: inet 10.254.17.9, mask 255.255.0.0",
                       "10.0.0.0 255.255.255.255 6.6.6.6 ;", "255.0.0.0", "", "", "left out"},
        ProbeValueCase{"NoMaskAndNoPrefixLength", "wan0: inet 10.254.17.9, mask 255.255.0.0",
                       "10.0.0.0", "", "", "", "left out"},
        ProbeValueCase{"APrefixLengthOutOfRange", "wan0: inet 10.254.17.9, mask 255.255.0.0",
                       "10.0.0.0", "", "33", "", "left out"}),
    [](const auto& info) { return info.param.name; });

// StaticRouteNeeded is not set here, so the step names Next without connecting.
TEST(ProviderNetworkProbe, IsNotRunWhenTheTariffNeedsNoRoute) {
  RoutesRig rig(ProbeProfile("wan0: inet 10.254.17.9,", "wan1: not available"));
  EXPECT_EQ(rig.Run("algoritm_is_need_static_route", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Sessions(), 0u);
}

// A refused login is tried four times in all, one session each, and then logged.
TEST(ProviderNetworkProbe, ARefusedLoginIsTriedFourTimesInAll) {
  RoutesRig rig(ProbeProfile("wan0: inet 10.254.17.9,", "wan1: not available"));
  rig.device.Password = "not-the-password";
  rig.State().StaticRouteNeeded = true;
  EXPECT_EQ(rig.Run("algoritm_is_need_static_route", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Sessions(), 4u);
  EXPECT_TRUE(rig.Logged("No login"));
}

}  // namespace

// ---- The sample Ethernet router ----

TEST(SampleRouter, LearnsTheGatewayOfItsDefaultRouteAndTakesEveryRouteThroughIt) {
  // Runs against the named model's own sample profile rather than a RoutesRig profile.
  ConsoleStepsRig rig("VRX724W EE", ModelProfile("VRX724W EE"));
  TSetup& state = rig.Setup();
  // Routes are pushed straight into the setup as TSRoute entries of net and mask.
  for (const auto& [net, mask] :
       {std::pair{"10.0.0.0", "255.0.0.0"}, std::pair{"172.16.0.0", "255.240.0.0"},
        std::pair{"192.168.100.0", "255.255.255.0"}})
    state.Routes.push_back(std::make_unique<TSRoute>(TSRoute{net, mask}));
  state.RoutesWanted = true;
  // WAN type 2 with an address that is not static is a case in which the gateway is learned.
  state.WanType = 2;
  state.WanIpSettings.Static = false;

  // The gateway is learned first and then used by the setup step on the next line.
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_get_gate", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(state.WanIpSettings.Gate, "10.20.30.1");
  EXPECT_EQ(rig.Run("algoritm_wan_sroute_setup", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  (void)QTest::qWaitFor([&] { return ConsoleLines(rig.console, 3).back() == "exit"; }, 5000);
  const Lines lines = ConsoleLines(rig.console, 3);
  // This model flushes with "ip route flush static".
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
            (Lines{"ip route flush static", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                   "ip route add 172.16.0.0 255.240.0.0 10.20.30.1",
                   "ip route add 192.168.100.0 255.255.255.0 10.20.30.1", "exit"}));
  // The device's "routes" variable holds its route table after the session: each route on a
  // "\r\n"-led line, with the learned gateway and interface br0.
  EXPECT_EQ(rig.console.Variable("routes"),
            "\r\nstatic 10.0.0.0 255.0.0.0 10.20.30.1 br0\r\nstatic 172.16.0.0 255.240.0.0 "
            "10.20.30.1 br0\r\nstatic 192.168.100.0 255.255.255.0 10.20.30.1 br0");
}
