// The HQL line's WAN steps through the factory against the sample VRX960N EE's simulated console
// over the real Kestrum.so: the lines of each step's own sessions in order, its waits, its
// outcome and what it leaves in the wizard state. The Internet check runs inside the PC
// namespace of a network test lab, where its pings go for real to the lab's device end
// (192.168.1.1 answers) or to a network the namespace has no route to.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/netlab/NetLab.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "VRX960N EE";
const std::vector<std::string> kInitOutcomes = {"DeviceNotPresent", "Next"};
const std::vector<std::string> kSetupOutcomes = {"DeviceNotResponse", "CheckWAN", "GetGateErrorM",
                                                 "GetGateErrorA",     "Next",     "ValuesRefused"};
const std::vector<std::string> kCheckOutcomes = {"DeviceNotResponse",
                                                 "WAN_CableNotConnected",
                                                 "InternetConnectionSuccess",
                                                 "STATUS_4M",
                                                 "STATUS_4A",
                                                 "STATUS_5M",
                                                 "STATUS_5A",
                                                 "PING_ERROR_M",
                                                 "PING_ERROR_A",
                                                 "PING_ERROR_PC",
                                                 "PING_ERROR_URL_DEVICE",
                                                 "PING_ERROR_PROVIDER",
                                                 "PING_ERROR_ORVEK",
                                                 "PING_ERROR_DHCP_CLIENT"};

struct HqlRig : OwnModelRig {
  explicit HqlRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile),
                    {.kestrum = true, .programLog = true}) {}
  explicit HqlRig(const char* model)
      : OwnModelRig(SampleModel{model}, ModelProfile(model),
                    {.kestrum = true, .programLog = true}) {}
  // Every line after the logins, the session's keep-alive left out.
  std::vector<std::string> Lines(const std::string& last = "exit") const {
    std::vector<std::string> lines = LinesUpTo(last);
    std::erase(lines, std::string("blank command"));
    return lines;
  }
  // The lines of one session after its login.
  std::vector<std::string> Session(unsigned session) const {
    std::vector<std::string> lines;
    for (const std::string& line : ConsoleLines(*console, session))
      if (line != device.Login && line != device.Password && !line.empty() &&
          line != "blank command")
        lines.push_back(line);
    return lines;
  }
};

void ManualPptp(TSetup& state) {
  state.ManualMode = true;
  state.WanType = 2;
  state.WanIpSettings.Static = false;
  state.WanVpn.Server = "vpn.example.net";
  state.WanVpn.Login = "bob";
  state.WanVpn.Password = "Pa$$w0rd";
  // The tariff's account, for the runs that leave the manual mode.
  state.ChannelLogin = "bob";
  state.ChannelPassword = "Pa$$w0rd";
}

devsim::CommandRule DroppingRule(const std::string& line) {
  devsim::CommandRule rule;
  rule.command = line;
  rule.reply = "OK";
  rule.dropOnCall = 1;
  return rule;
}

// The sample router hanging up on the first time it gets the line.
devsim::DeviceProfile DroppingOnce(const std::string& line) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.commands.insert(profile.commands.begin(), DroppingRule(line));
  return profile;
}

// ---- The clone MAC ----

TEST(HqlClone, TheOrdinaryRouterShowsItsFactoryMacAndTheCloneGoesOnceOnly) {
  HqlRig router;
  TSetup& state = router.State();
  state.Wan8021xLogin.Enabled = true;
  EXPECT_EQ(router.Run("hql_sa_internet_init", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(router.Lines(), (std::vector<std::string>{"mac disp", "exit"}));
  EXPECT_EQ(state.CheckMac, "00:00:00:00:00:00");
  EXPECT_FALSE(state.Wan8021xLogin.Enabled);

  // A MAC with dashes goes as six colon pairs, case kept; the router then shows it.
  state.CloneMac = "00-1A-2b-3C-4D-5E";
  EXPECT_EQ(router.Run("hql_sa_wan_clone", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(router.Session(2),
            (std::vector<std::string>{"mac disp", "mac spoof 00:1A:2b:3C:4D:5E", "exit"}));
  EXPECT_EQ(state.CheckMac, "00-1A-2b-3C-4D-5E");
  EXPECT_EQ(state.DeviceWanMac, "00:00:00:00:00:00");
  // The same MAC in other letters and separators is not written again.
  state.CloneMac = "001a2b3c4d5e";
  EXPECT_EQ(router.Run("hql_sa_wan_clone", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(router.Session(3), (std::vector<std::string>{"mac disp", "exit"}));
  EXPECT_EQ(state.DeviceWanMac, "00:1A:2b:3C:4D:5E");
  EXPECT_EQ(state.CheckMac, "00-1A-2b-3C-4D-5E");
  // Twelve zeros take the factory MAC back.
  state.CloneMac = "000000000000";
  EXPECT_EQ(router.Run("hql_sa_wan_clone", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(router.Session(4), (std::vector<std::string>{"mac disp", "mac default", "exit"}));
  EXPECT_EQ(state.CheckMac, "");
}

TEST(HqlClone, NoCloneMacOrOneThatIsNoMacTouchesNothing) {
  HqlRig router;
  router.State().CloneMac = "";
  EXPECT_EQ(router.Run("hql_sa_wan_clone", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.State().CloneMac = "00-1A-2B-3C-4D-5E\r\nsys default";
  EXPECT_EQ(router.Run("hql_sa_wan_clone", {"DeviceNotPresent", "Next", "ValuesRefused"}).outcome,
            std::optional<std::string>("ValuesRefused"))
      << "the page that says nothing was written, not that the router does not answer";
  EXPECT_EQ(router.console->SessionCount(), 0u);
}

// ---- The set-up ----

TEST(HqlSetup, AManualPptpAccountGoesOutWholeAndInOrder) {
  HqlRig router;
  ManualPptp(router.State());
  const StepRun run = router.Run("hql_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  const std::vector<std::string> lines = router.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "wan link");
  EXPECT_EQ(lines[1], "ip route list") << "the router's own routes are read before any write";
  EXPECT_EQ(lines[2], "mac disp");
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const std::vector<std::string> order = {"wan encap pptp", "wan ppp user bob",
                                          "wan ppp password Pa$$w0rd",
                                          "wan pptp server domain vpn.example.net"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_LT(at(order[i]), static_cast<long>(lines.size())) << order[i];
    if (i > 0) {
      EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
    }
  }
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"wan save", "wan node dial", "exit"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$w0rd"), 0);
  // No route was asked for: no gateway is learnt, no route count waited for.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan node status"), 0);
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 20000), 0);
  EXPECT_GT(std::count(run.waits.begin(), run.waits.end(), 100), 90);

  const TSetup& state = router.State();
  EXPECT_EQ(state.ResultVpnServer, "vpn.example.net");
  EXPECT_EQ(state.ResultLogin, "bob");
  EXPECT_EQ(state.ResultPassword, "********");
  EXPECT_EQ(state.ChannelLogin, "bob");
  EXPECT_EQ(state.WanMac, "");
  EXPECT_EQ(router.LogText().find("Pa$$w0rd"), std::string::npos);
}

// A line the router hangs up on is not sent again: the next one follows the new login.
TEST(HqlSetup, ADroppedLineIsSkippedAfterANewLogin) {
  HqlRig router(DroppingOnce("wan ppp user bob"));
  ManualPptp(router.State());
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("wan node dial\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), "wan ppp user bob");
  const std::vector<std::string> second = router.Session(2);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front(), "wan ppp password Pa$$w0rd");
  EXPECT_EQ(std::count(second.begin(), second.end(), "wan ppp user bob"), 0);
  EXPECT_EQ(router.State().ResultUnconfirmed, std::vector<std::string>{"WAN_LOGIN"});
}

// A skipped line's value is still on the result page, but as not confirmed, and the log names
// the line; the set-up goes on to its end as before.
TEST(HqlSetup, TheResultPageMarksTheValueOfASkippedLineAsNotConfirmed) {
  const std::string server = "wan pptp server domain vpn.example.net";
  HqlRig router(DroppingOnce(server));
  ManualPptp(router.State());
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), server);
  EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan save", "wan node dial", "exit"}));

  const TSetup& state = router.State();
  EXPECT_EQ(state.ResultUnconfirmed, std::vector<std::string>{"WAN_VPN_SERVER"});
  EXPECT_EQ(state.ResultVpnServer, "vpn.example.net");
  EXPECT_NE(router.LogText().find("unanswered and skipped: \"" + server + "\""), std::string::npos);
  EXPECT_NE(router.LogText().find("not confirmed: WAN_VPN_SERVER"), std::string::npos);
  const QString note = ProjectText(addedtexts::kWanValueUnconfirmed);
  EXPECT_EQ(FillTemplate(state, "WAN_VPN_SERVER", {}), "vpn.example.net (" + note + ")");
  EXPECT_EQ(FillTemplate(state, "WAN_LOGIN", {}), "bob");
}

// Routes through a dynamic WAN: the gateway of the router's status, the routes in slots 2 on.
TEST(HqlSetup, RoutesGoThroughTheGatewayTheRouterShows) {
  HqlRig router;
  ManualPptp(router.State());
  auto route = std::make_unique<TSRoute>();
  route->Net = "10.10.0.0";
  route->Bits = "255.255.0.0";
  router.State().Routes.push_back(std::move(route));
  const StepRun run = router.Run("hql_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  const std::vector<std::string> lines = router.Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"wan link", "ip route list", "wan node index 1",
                                      "wan ip dynamic", "wan save", "wan node status"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ip sroute dest 10.10.0.0/16 10.64.0.1"),
            lines.end());
  EXPECT_EQ(router.State().RouteGate, "10.64.0.1");
  // Manual mode writes the routes without counting the router's own.
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 20000), 0);
}

// The result page names the routes the script wrote, none of an earlier run, and no NAT line (the
// script sends none). A slot line the router left unanswered leaves the routes named but not
// confirmed, as the page marks any other value of a skipped line.
TEST(HqlSetup, ASkippedRouteLineLeavesTheRoutesNotConfirmed) {
  const std::string dest = "ip sroute dest 10.10.0.0/16 10.64.0.1";
  HqlRig router(DroppingOnce(dest));
  TSetup& state = router.State();
  ManualPptp(state);
  for (const auto& [net, mask] :
       {std::pair{"10.10.0.0", "255.255.0.0"}, std::pair{"172.16.0.0", "255.240.0.0"}}) {
    state.Routes.push_back(std::make_unique<TSRoute>());
    state.Routes.back()->Net = net;
    state.Routes.back()->Bits = mask;
  }
  state.ResultRoutes = {"192.0.2.0/255.255.255.0"};
  state.ResultNat = "ip nat on";
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), dest);
  EXPECT_EQ(router.Session(2),
            (std::vector<std::string>{
                "ip sroute save", "ip sroute load 3", "ip sroute name 3", "ip sroute active yes",
                "ip sroute dest 172.16.0.0/12 10.64.0.1", "ip sroute save", "exit"}));

  EXPECT_EQ(state.ResultRoutes,
            (std::vector<std::string>{"10.10.0.0/255.255.0.0", "172.16.0.0/255.240.0.0"}));
  EXPECT_EQ(state.ResultNat, "");
  EXPECT_EQ(state.ResultUnconfirmed, std::vector<std::string>{"WAN_ROUTES"});
  const QString note = ProjectText(addedtexts::kWanValueUnconfirmed);
  EXPECT_EQ(FillTemplate(state, "WAN_ROUTES", {}),
            "10.10.0.0/255.255.0.0, 172.16.0.0/255.240.0.0 (" + note + ")");
  EXPECT_EQ(FillTemplate(state, "WAN_NAT", {}), ProjectText(addedtexts::kWanNatLeft));
}

// The sample router holding a static route of its own in a route slot (its route list's row).
devsim::DeviceProfile WithOwnRoute(devsim::DeviceProfile profile = ModelProfile(kModel)) {
  for (auto& variable : profile.variables)
    if (variable.name == "own-routes")
      variable.value = "\r\n10.9.0.0        192.168.1.254   255.255.0.0     UG    br0";
  return profile;
}

const std::vector<TDeviceRoute> kOwnRoutes = {{"10.9.0.0/255.255.0.0", "192.168.1.254"}};

// The script clears every route slot of the router whatever it writes: with no route to write,
// the result page names the router's own routes its list showed as removed, and says the routes
// were not changed where the list showed none, or where a slot's clear line was left unanswered
// (skipped), when the routes may be there still.
struct SlotClear {
  const char* name;
  bool ownRoute;
  const char* dropped;  // the line the router hangs up on once; none
  bool removed;
};

void PrintTo(const SlotClear& c, std::ostream* out) { *out << c.name; }

class SlotsCleared : public ::testing::TestWithParam<SlotClear> {};

TEST_P(SlotsCleared, TheResultPageSaysWhetherTheRoutersRoutesWereRemoved) {
  const SlotClear& c = GetParam();
  devsim::DeviceProfile profile = c.dropped ? DroppingOnce(c.dropped) : ModelProfile(kModel);
  HqlRig router(c.ownRoute ? WithOwnRoute(std::move(profile)) : std::move(profile));
  TSetup& state = router.State();
  ManualPptp(state);
  state.ResultRoutes = {"192.0.2.0/255.255.255.0"};
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  if (c.dropped) {
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), c.dropped);
    EXPECT_TRUE(router.LogText().find("left unanswered and skipped: \"" + std::string(c.dropped)) !=
                std::string::npos);
  } else {
    EXPECT_EQ(std::count(first.begin(), first.end(), "ip sroute active no"), hqlwan::kRouteSlots);
  }
  EXPECT_TRUE(state.ResultRoutes.empty());
  EXPECT_EQ(state.ResultRoutesRemoved, c.removed ? kOwnRoutes : std::vector<TDeviceRoute>());
  EXPECT_EQ(state.ResultRoutesCleared, c.removed);
  EXPECT_TRUE(state.ResultUnconfirmed.empty());
  const QString removed = ProjectText(addedtexts::kWanRoutesRemovedList)
                              .arg(ProjectText(addedtexts::kDeviceRouteVia)
                                       .arg("10.9.0.0/255.255.0.0", "192.168.1.254")) +
                          "; " + ProjectText(addedtexts::kWanRoutesNoneWritten);
  EXPECT_EQ(FillTemplate(state, "WAN_ROUTES", {}),
            c.removed ? removed : ProjectText(addedtexts::kWanRoutesNone));
}

INSTANTIATE_TEST_SUITE_P(
    Clears, SlotsCleared,
    ::testing::Values(SlotClear{"AnOwnRouteAllAnswered", true, nullptr, true},
                      SlotClear{"NoOwnRouteAllAnswered", false, nullptr, false},
                      SlotClear{"AnOwnRouteOneSkipped", true, "ip sroute active no", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A router that holds a static route of its own: where the scenario has the page that names it,
// the set-up reads the route list after the cable and names "RouterRoutes", nothing written; run
// again for the same route (the page passed) it writes the script, whose slot clears drop the
// route, and keeps it as removed for the result page.
TEST(HqlSetup, TheRoutersOwnRouteIsNamedBeforeItsSlotsAreCleared) {
  HqlRig router(WithOwnRoute());
  TSetup& state = router.State();
  ManualPptp(state);
  std::vector<std::string> outcomes = kSetupOutcomes;
  outcomes.push_back("RouterRoutes");

  const StepRun named = router.Run("hql_sa_internet_setup", outcomes);
  EXPECT_EQ(named.outcome, std::optional<std::string>("RouterRoutes"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(router.Session(1), (std::vector<std::string>{"wan link", "ip route list", "exit"}))
      << "nothing is written before the page";
  EXPECT_EQ(state.RouterRoutesShown, kOwnRoutes);
  EXPECT_NE(router.console->Variable("own-routes"), "");

  const StepRun written = router.Run("hql_sa_internet_setup", outcomes);
  EXPECT_EQ(written.outcome, std::optional<std::string>("Next"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return router.console->Variable("own-routes").empty(); }, 5000))
      << "the slot clears drop the route";
  EXPECT_EQ(state.ResultRoutesRemoved, kOwnRoutes);
  EXPECT_TRUE(state.RouterRoutesShown.empty()) << "a later set-up names them again";
}

// A tariff's routes make the set-up read the router's route list before its script, in the same
// session: the log names the routes listed there as dropped by the slot clears that follow.
TEST(HqlSetup, TheRouteListReadBeforeTheSlotClearsIsLoggedAsDropped) {
  HqlRig router;
  TSetup& state = router.State();
  ManualPptp(state);
  state.ManualMode = false;
  state.Routes.push_back(std::make_unique<TSRoute>());
  state.Routes.back()->Net = "10.10.0.0";
  state.Routes.back()->Bits = "255.255.0.0";
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> lines = router.Session(1);
  const auto listed = std::find(lines.begin(), lines.end(), "ip route list");
  const auto cleared = std::find(lines.begin(), lines.end(), "ip sroute active no");
  ASSERT_NE(listed, lines.end());
  ASSERT_NE(cleared, lines.end());
  EXPECT_LT(listed, cleared);
  const std::string log = router.LogText();
  EXPECT_NE(log.find("those of the list above are dropped"), std::string::npos) << log;
  EXPECT_EQ(state.ResultRoutes, std::vector<std::string>{"10.10.0.0/255.255.0.0"});
  EXPECT_TRUE(state.ResultRoutesRemoved.empty()) << "the router held none of its own";
}

TEST(HqlSetup, NoLinkOrAnUnknownTypeWritesNothing) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& variable : profile.variables)
    if (variable.name == "wan-cable") variable.value = "down";
  HqlRig unplugged(std::move(profile));
  ManualPptp(unplugged.State());
  EXPECT_EQ(unplugged.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("CheckWAN"));
  EXPECT_EQ(unplugged.Lines(), (std::vector<std::string>{"wan link", "exit"}));

  HqlRig router;
  router.State().WanType = 9;
  EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("ValuesRefused"));
  EXPECT_EQ(router.console->SessionCount(), 0u);
  EXPECT_EQ(router.rig.Messages(), std::vector<QString>{"Unnown provider connect type!"});
}

// A connection that logs in, its login or password missing, is not written: the set-up refuses it
// by the account pages' rule before the router is touched, whatever the kind, and ends on the page
// that says so (ValuesRefused), not on the one of a router that does not answer.
TEST(HqlSetup, AnAccountWithoutItsLoginOrPasswordWritesNothing) {
  const struct {
    const char* name;
    void (*set)(TSetup&);
  } cases[] = {
      {"PPTP without a login", [](TSetup& s) { s.WanVpn.Login.clear(); }},
      {"PPTP without a password", [](TSetup& s) { s.WanVpn.Password.clear(); }},
      {"PPTP without either",
       [](TSetup& s) {
         s.WanVpn.Login.clear();
         s.WanVpn.Password.clear();
       }},
      {"L2TP without a login",
       [](TSetup& s) {
         s.WanType = 3;
         s.WanVpn.Login.clear();
       }},
      {"PPPoE without a password",
       [](TSetup& s) {
         s.WanType = 1;
         s.WanPppoe.Login = "bob";
       }},
      {"802.1X without a login",
       [](TSetup& s) {
         s.WanType = 0;
         s.Wan8021x = true;
         s.Wan8021xLogin = {.Enabled = true, .Login = "", .Password = "pw"};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HqlRig router;
    ManualPptp(router.State());
    c.set(router.State());
    EXPECT_EQ(router.Run("hql_sa_internet_setup", kSetupOutcomes).outcome,
              std::optional<std::string>("ValuesRefused"));
    EXPECT_EQ(router.console->SessionCount(), 0u);
    EXPECT_NE(router.LogText().find("is empty: a connection that logs in"), std::string::npos)
        << router.LogText();
  }
}

struct SetupStop {
  StopKind kind;
  // 1: the gateway's settling after the WAN is made dynamic (5 s); 2: the wait before the route
  // count (20 s)
  int atWait;
  std::vector<std::string> lines;  // the session's lines up to its exit
};

void PrintTo(const SetupStop& c, std::ostream* out) {
  *out << StopName(c.kind) << " at wait " << c.atWait;
}

class HqlSetupStopped : public ::testing::TestWithParam<SetupStop> {};

// Cancel, exit or the wizard's end in a wait before the script ends the step there: no gateway
// error is named for it, the script does not go out, and the result page names no route.
TEST_P(HqlSetupStopped, BeforeTheScriptEndsTheStepThere) {
  const SetupStop& c = GetParam();
  HqlRig router;
  ManualPptp(router.State());
  router.State().ManualMode = false;
  auto route = std::make_unique<TSRoute>();
  route->Net = "10.10.0.0";
  route->Bits = "255.255.0.0";
  router.State().Routes.push_back(std::move(route));
  StopAtWait stop(router.rig.Waits(), router.State(), c.atWait,
                  [&] { RaiseStop(router.State(), router.rig.Services(), c.kind); });
  router.rig.Services().waits = &stop;
  router.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
  router.State().ResultNat = "ip nat on";
  const StepRun run = router.Run("hql_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::nullopt);
  // The routes of an earlier run are not this one's.
  EXPECT_TRUE(router.State().ResultRoutes.empty());
  EXPECT_EQ(router.State().ResultNat, "");
  const std::vector<int> waits = {5000, 20000};
  EXPECT_EQ(run.waits, std::vector<int>(waits.begin(), waits.begin() + c.atWait));
  ASSERT_TRUE(router.console->Journal().WaitFor("exit\r", std::chrono::seconds(10)));
  EXPECT_EQ(router.Lines(), c.lines);
  EXPECT_NE(router.LogText().find("Stopped: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, HqlSetupStopped,
    ::testing::Values(SetupStop{StopKind::Cancel,
                                1,
                                {"wan link", "ip route list", "wan node index 1", "wan ip dynamic",
                                 "wan save", "exit"}},
                      SetupStop{StopKind::Exit,
                                1,
                                {"wan link", "ip route list", "wan node index 1", "wan ip dynamic",
                                 "wan save", "exit"}},
                      SetupStop{StopKind::Cancel,
                                2,
                                {"wan link", "ip route list", "wan node index 1", "wan ip dynamic",
                                 "wan save", "wan node status", "exit"}},
                      SetupStop{StopKind::End,
                                2,
                                {"wan link", "ip route list", "wan node index 1", "wan ip dynamic",
                                 "wan save", "wan node status", "exit"}}),
    [](const auto& info) {
      return std::string(StopName(info.param.kind)) + "AtWait" + std::to_string(info.param.atWait);
    });

// ---- The router's own pings ----

TEST(HqlCheckInternet, TheOrdinaryRouterPingsTheMakersHost) {
  HqlRig router;
  EXPECT_EQ(router.Run("hql_sa_check_internet", {"YES", "NO"}).outcome,
            std::optional<std::string>("YES"));
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(router.State());
  EXPECT_EQ(router.Lines(), (std::vector<std::string>{"ip ping " + targets.HomeSite, "exit"}));
}

// Each model group pings in its own dialect and reads its own answer.
TEST(HqlCheckInternet, EachModelGroupPingsInItsDialect) {
  const ReachabilityTargets targets;
  const struct {
    const char* model;
    std::vector<std::string> lines;
  } cases[] = {
      {"VRX960N EE", {"ip ping " + targets.HomeSite, "exit"}},
      {"SALVANTO", {"sys ping " + targets.HomeSite, "exit"}},
      {"R-720W", {"ip ping " + targets.PublicAddressA}},
  };
  for (const auto& c : cases) {
    HqlRig router(c.model);
    EXPECT_EQ(router.Run("hql_sa_check_internet", {"YES", "NO"}).outcome,
              std::optional<std::string>("YES"))
        << c.model;
    const std::vector<std::string> lines = router.Lines(c.lines.back());
    EXPECT_EQ(std::vector<std::string>(lines.begin(),
                                       lines.begin() + std::min(lines.size(), c.lines.size())),
              c.lines)
        << c.model;
  }
}

// The SALVANTO family reads and writes its clone MAC with its own commands; the R-720W proposes
// the PC's adapter MAC.
TEST(HqlClone, TheOtherDialectsReadAndWriteTheirOwnWay) {
  HqlRig salvanto("SALVANTO");
  EXPECT_EQ(salvanto.Run("hql_sa_internet_init", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(salvanto.State().CheckMac, "00:00:00:00:00:00");
  salvanto.State().CloneMac = "00-1A-2B-3C-4D-5E";
  EXPECT_EQ(salvanto.Run("hql_sa_wan_clone", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  salvanto.console->Journal().WaitFor("wan clone mac 00:1A:2B:3C:4D:5E\r", std::chrono::seconds(5));
  EXPECT_EQ(
      salvanto.Session(2),
      (std::vector<std::string>{"wan clone status", "wan clone mac 00:1A:2B:3C:4D:5E", "exit"}));

  HqlRig r720("R-720W");
  r720.device.AdapterMac = "00-11-22-33-44-55";
  r720.State().CloneMac.clear();
  EXPECT_EQ(r720.Run("hql_sa_internet_init", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(r720.Lines("EXIT"), (std::vector<std::string>{"wan clone ?", "EXIT"}));
  EXPECT_EQ(r720.State().CloneMac, "00-11-22-33-44-55");
  EXPECT_EQ(r720.State().DeviceWanMac, "00:00:00:00:00:00");
  EXPECT_EQ(r720.State().CheckMac, "00:00:00:00:00:00");
  EXPECT_EQ(std::count(r720.rig.Waits().asked.begin(), r720.rig.Waits().asked.end(), 500), 1);
}

// ---- The Internet check, in the lab's PC namespace ----

void WriteIni(StepRig& rig, const std::string& reach) {
  QFile ini(rig.ProgramDir() + "SETUP.INI");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ini.write(
      ("[REACH]\n" + reach + "PUBLIC_ADDRESS1=10.255.0.3\nPUBLIC_ADDRESS2=10.255.0.4\n").c_str());
}

struct CheckCase {
  const char* name;
  const char* reach;  // the [REACH] hosts
  const char* outcome;
  bool idleTime;  // "sys stdio 6" is sent
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class HqlInternetCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

TEST_P(HqlInternetCheck, PollsTheStateLineAndNamesWhereItBreaks) {
  const CheckCase& c = GetParam();
  netlab::NetLab net;
  NETLAB_EXPECT_OK(net.InPc([&c] {
    HqlRig router;
    WriteIni(router.rig, c.reach);
    ManualPptp(router.State());
    PcCalls& pc = router.rig.Services().pc;
    const TSetup& state = router.State();
    pc.internetByAddress = [&state] {
      Reachability reach(ReachabilityTargets::FromSetup(state), [](int) {});
      return reach.CheckInternetByAddress();
    };
    pc.pingAddress = [](const std::string& address) { return PingAddress(address); };
    const StepRun run = router.Run("hql_sa_check_internet_connection", kCheckOutcomes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    EXPECT_EQ(router.Session(1), (std::vector<std::string>{"wan link", "exit"}));
    // The state line grows to "-3-1-1" on the third question: the first and two polls.
    EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan node status", "wan node status",
                                                           "wan node status", "exit"}));
    EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 10000) >= 2, true);
    const std::vector<std::string> lines = router.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sys stdio 6"), c.idleTime ? 1 : 0);
    EXPECT_EQ(router.State().InternetOk, c.idleTime);
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HqlInternetCheck,
    ::testing::Values(
        CheckCase{"TheInternetAnswers", "HOME_SITE=192.168.1.1\nQUERY_HOST=192.168.1.1\n",
                  "InternetConnectionSuccess", true},
        // Nothing answers the PC and the router's PPP address neither: the provider's VPN.
        CheckCase{"NothingAnswers", "HOME_SITE=10.255.0.1\nQUERY_HOST=10.255.0.2\n",
                  "PING_ERROR_ORVEK", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
