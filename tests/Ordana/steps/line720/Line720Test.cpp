// What the 720 family reads and writes apart from its sessions: the default route's gateway in
// the router's route table, the WAN plan as the line's console lines, the WAN protocol watch,
// the replies of its pings and of its DHCP client, and the Internet check's log-in rounds and its
// questions to the router over a table console.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/InternetCheck.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

// ---- the gateway of the default route

struct GateCase {
  const char* name;
  std::string table;
  std::optional<std::string> gate;
};

class DefaultGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(DefaultGate, IsTheLastUsableUgLine) {
  EXPECT_EQ(wan::ParseDefaultGate(GetParam().table), GetParam().gate);
}

const std::string kLongLine = std::string(1200, 'x') + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    RouteTables, DefaultGate,
    ::testing::Values(
        GateCase{"LastUgWins",
                 "0.0.0.0 10.0.0.9 0.0.0.0 UG eth1\r\n192.168.1.0 0.0.0.0 255.255.255.0 U br0\r\n"
                 "0.0.0.0 10.0.0.1 0.0.0.0 UG eth1\r\n",
                 "10.0.0.1"},
        GateCase{"AGatewayOfZerosIsSkipped",
                 "0.0.0.0 10.0.0.1 0.0.0.0 UG eth1\r\n0.0.0.0 0.0.0.0 0.0.0.0 UG eth1\r\n",
                 "10.0.0.1"},
        GateCase{"PastCharacter999",
                 kLongLine + kLongLine + "0.0.0.0 10.64.0.1 0.0.0.0 UG eth1\r\n", "10.64.0.1"},
        GateCase{"NoDefaultRoute", "10.0.0.0 10.0.0.1 255.0.0.0 UG eth1\r\n", std::nullopt},
        GateCase{"NoTable", "Invalid command\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the WAN plan in the 720 dialect

// The R-720W's commands of the sample model database.
const std::map<std::pair<std::string, std::string>, std::string> kCommands = {
    {{"DNS", "AUTO"}, "wan dns auto"},
    {{"DNS", "MANUAL"}, "wan dns manual <DNS1> <DNS2> <DNS3>"},
    {{"ETHERNET", "DYNAMIC"}, "wan dhcp on"},
    {{"WLAN_COM2", "WLAN_STATIC"}, "wan protocol ethernet$wan ip <WAN_IP> <WAN_MASK> <WAN_GATE>"},
    {{"WLAN_COM2", "WLAN_DYNAMIC"}, "wan protocol ethernet$wan dhcp on"},
    {{"WLAN_COM3", "WAN_8021X_DYNAMIC"}, "wan 8021x on <AUTH_USER> <AUTH_PASS> <AUTH_TYPE>"},
    {{"WLAN_COM3", "WAN_PPPOE_DYNAMIC"},
     "wan protocol pppoe <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> <MPPE> <ON_OFF> <SERVICE_NAME>"},
    {{"WLAN_COM3", "WAN_PPTP_DYNAMIC"},
     "wan protocol pptp <PPTP_SERVER> <AUTH_USER> <AUTH_PASS> <AUTH_TYPE> <MPPE>"},
    {{"WLAN_COM4", "DOPCOM"}, "ip nat on"},
};

std::vector<std::string> Lines(const TSetup& state, bool routes) {
  const wan::CommandLookup lookup = [](const std::string& section, const std::string& key) {
    const auto at = kCommands.find({section, key});
    return at == kCommands.end() ? std::nullopt : std::optional<std::string>(at->second);
  };
  return line720::RenderPlan(wan::MakeWanPlan(state, routes, {}), lookup).lines;
}

struct PlanCase {
  const char* name;
  std::function<void(TSetup&)> arrange;
  bool routes;
  std::vector<std::string> lines;
};

class Plan720 : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan720, RendersTheLinesOfTheCase) {
  TSetup state;
  GetParam().arrange(state);
  EXPECT_EQ(Lines(state, GetParam().routes), GetParam().lines);
}

void Pppoe(TSetup& s) {
  s.ManualMode = true;
  s.WanType = 1;
  s.WanPppoe.Login = "alice";
  s.WanPppoe.Password = "Pa55-word";
}

INSTANTIATE_TEST_SUITE_P(
    Goldens, Plan720,
    ::testing::Values(PlanCase{"PppoeSafeModeWithRoute",
                               [](TSetup& s) {
                                 Pppoe(s);
                                 s.RouteGate = "10.64.0.1";
                                 s.Routes.push_back(std::make_unique<TSRoute>());
                                 s.Routes.back()->Net = "10.0.0.0";
                                 s.Routes.back()->Bits = "255.0.0.0";
                               },
                               true,
                               {"wan dhcp on", "wan dns auto",
                                "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                "wan protocol pppoe alice Pa55-word 1 0 0 ", "ip nat on"}},
                      PlanCase{"PppoeServiceName",
                               [](TSetup& s) {
                                 Pppoe(s);
                                 s.WanPppoe.SafeMode = false;
                                 s.WanPppoe.UseServiceName = true;
                                 s.WanPppoe.ServiceName = "isp-svc";
                               },
                               false,
                               {"wan dhcp on", "wan dns auto",
                                "wan protocol pppoe alice Pa55-word 0 0 1 isp-svc", "ip nat on"}},
                      PlanCase{"PptpByAddress",
                               [](TSetup& s) {
                                 s.ManualMode = true;
                                 s.WanType = 2;
                                 s.WanVpn.Server = "10.1.2.3";
                                 s.WanVpn.Login = "bob";
                                 s.WanVpn.Password = "pw";
                                 s.WanVpn.AuthType = 3;
                                 s.WanVpn.Mppe = true;
                               },
                               false,
                               {"wan dhcp on", "wan dns auto",
                                "wan protocol pptp ip 10.1.2.3 bob pw 3 4", "ip nat on"}},
                      PlanCase{"PptpByName",
                               [](TSetup& s) {
                                 s.ManualMode = true;
                                 s.WanType = 2;
                                 s.WanVpn.Server = "vpn.example.net";
                                 s.WanVpn.Login = "bob";
                                 s.WanVpn.Password = "pw";
                               },
                               false,
                               {"wan dhcp on", "wan dns auto",
                                "wan protocol pptp url vpn.example.net bob pw 4 0", "ip nat on"}},
                      PlanCase{"Dynamic8021xTwiceAndEapMd5AsZero",
                               [](TSetup& s) {
                                 s.ManualMode = true;
                                 s.Wan8021x = true;
                                 s.WanVpn.Login = "carol";
                                 s.WanVpn.Password = "pw";
                                 s.WanVpn.AuthType = 5;
                               },
                               false,
                               {"wan dhcp on", "wan dns auto", "wan 8021x on carol pw 0",
                                "wan 8021x on carol pw 0", "ip nat on"}},
                      PlanCase{"StaticEthernetWithItsDns",
                               [](TSetup& s) {
                                 s.ManualMode = true;
                                 s.WanType = 0;
                                 s.WanIpSettings.Static = true;
                                 s.WanIpSettings.DnsAuto = false;
                                 s.WanIpSettings.Ip = "10.5.6.7";
                                 s.WanIpSettings.Mask = "255.255.255.0";
                                 s.WanIpSettings.Gate = "10.5.6.1";
                                 s.WanIpSettings.Dns1 = "10.5.6.2";
                               },
                               false,
                               {"wan dns manual 10.5.6.2  ", "wan protocol ethernet",
                                "wan ip 10.5.6.7 255.255.255.0 10.5.6.1", "ip nat on"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value never makes a second console line: a "$" in a password stays in its line. (A blank
// would shift the values after it: such a password is refused, see below.)
TEST(Plan720Values, ADollarInAPasswordStaysInItsLine) {
  TSetup state;
  Pppoe(state);
  state.WanPppoe.Password = "a$sys-reset";
  const std::vector<std::string> lines = Lines(state, false);
  EXPECT_EQ(lines[2], "wan protocol pppoe alice a$sys-reset 1 0 0 ");
  EXPECT_EQ(lines.size(), 4u);
}

// The server is one word of the PPTP line: three numbers before its last dot make an address
// ("ip"), as the line's rule reads it, anything else a name to look up ("url"); a server that is
// neither an address nor a plain host name would shift the account after it and is refused
// before any line is made (an empty one is left to the router, as before).
TEST(Plan720Values, TheVpnServerGoesAsAnAddressOrANameAndNothingElse) {
  const auto pptpTo = [](TSetup& state, const std::string& server) {
    state.ManualMode = true;
    state.WanType = 2;
    state.WanVpn.Server = server;
    state.WanVpn.Login = "bob";
    state.WanVpn.Password = "pw";
  };
  const std::pair<std::string, std::string> sent[] = {
      {"10.1.2.3", "ip 10.1.2.3"},
      {"vpn.example.net", "url vpn.example.net"},
      {"vpn", "url vpn"},
      // The last part is not read: a four-part name whose first three parts are numbers counts
      // as an address.
      {"10.1.2.host", "ip 10.1.2.host"}};
  for (const auto& [server, word] : sent) {
    TSetup state;
    pptpTo(state, server);
    const std::vector<std::string> lines = Lines(state, false);
    ASSERT_EQ(lines.size(), 4u) << server;
    EXPECT_EQ(lines[2], "wan protocol pptp " + word + " bob pw 4 0");
  }
  for (const std::string refused : {"vpn.example.net 1 0", "vpn;reboot", "vpn\tnet", "-vpn",
                                    "vpn/../x", "10.1.2", "10.1.2.3.4", "300.1.1.1"}) {
    TSetup state;
    pptpTo(state, refused);
    EXPECT_THROW(Lines(state, false), CommandValueError) << refused;
  }
}

// ---- the WAN protocol watch

struct WatchCase {
  const char* name;
  std::vector<std::string> replies;  // the last one repeats
  int status;
};

class Watch720 : public ::testing::TestWithParam<WatchCase> {};

TEST_P(Watch720, SettlesOnTheStateOfItsHistory) {
  const internetcheck::StateMarkers markers = line720::StatusMarkers();
  EXPECT_EQ(markers[1], "Status: 1");
  RecordingWaits waits;
  std::size_t polls = 0;
  const auto query = [&]() -> std::optional<std::string> {
    const auto& replies = GetParam().replies;
    const std::string reply = replies[std::min(polls++, replies.size() - 1)];
    if (reply == "-") return std::nullopt;
    return reply;
  };
  std::vector<int> history;
  const std::optional<int> status = internetcheck::PollWanState(
      waits, markers, query, [&](int ms) { return waits.Wait(ms); }, history,
      internetcheck::Repeats::SecondEntryKept);
  EXPECT_EQ(status, std::optional<int>(GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(
    Histories, Watch720,
    ::testing::Values(WatchCase{"OneConnectedPoll", {"Status: 1"}, 1},
                      WatchCase{"TwoThenConnected", {"Status: 2", "Status: 1"}, 1},
                      WatchCase{"FiveSeenTwice", {"Status: 5", "Status: 0", "Status: 5"}, 5},
                      WatchCase{
                          "ZeroTwoThreeAtTheBound", {"Status: 0", "Status: 2", "Status: 3"}, 3},
                      WatchCase{"FourBeatsTwo", {"Status: 2", "Status: 4"}, 4},
                      WatchCase{"NoMarker", {"Invalid command"}, 0},
                      WatchCase{"ALostPoll", {"Status: 2", "-"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the verdict of a failing connection in the 720 line's names

// The checks a verdict asked, in order (N by name, A by address, D the router's pings, W its WAN
// address, P the PC's ping of it), and what it named: no pairs on this line, whatever the mode.
TEST(Verdict720, NamesItsOutcomesUnpairedAndTheRoutersPingsTheOtherWayRound) {
  const struct {
    int state;
    bool ethernet, manual, byName, byAddress, routerPings;
    std::string address;
    bool pingsWan;
    const char* outcome;
    const char* asked;
  } cases[] = {
      {1, false, true, true, false, false, "", false, "InternetConnectionSuccess", "N"},
      {3, false, true, false, false, false, "", false, "STATUS_4", "N"},
      {1, false, false, false, true, true, "", false, "PING_ERROR_IP_DEVICE", "NAD"},
      {1, false, false, false, true, false, "", false, "PING_ERROR_PC", "NAD"},
      {1, false, false, false, false, false, "-", false, "InternetConnectionNotSuccess", "NAW"},
      {1, true, true, false, false, false, "10.0.0.2", true, "PING_ERROR", "NAWP"},
      {1, true, false, false, false, false, "10.0.0.2", true, "PING_ERROR", "NAWP"},
      {1, false, true, false, false, false, "10.64.0.2", true, "PING_ERROR_PROVIDER", "NAWP"},
      {1, true, false, false, false, false, "10.0.0.2", false, "PING_ERROR_DHCP_CLIENT", "NAWP"},
      {1, false, false, false, false, false, "10.64.0.2", false, "PING_ERROR_ORVEK", "NAWP"},
  };
  for (const auto& c : cases) {
    std::string asked;
    internetcheck::PingChecks checks;
    checks.pcByName = [&] { return asked += 'N', c.byName; };
    checks.pcByAddress = [&] { return asked += 'A', c.byAddress; };
    checks.deviceByName = [&] { return asked += 'D', c.routerPings; };
    checks.wanAddress = [&] { return asked += 'W', c.address; };
    checks.pcPingsWan = [&](const std::string&) { return asked += 'P', c.pingsWan; };
    EXPECT_EQ(
        internetcheck::PingVerdict(c.state, c.ethernet, c.manual, checks, line720::VerdictNames()),
        c.outcome);
    EXPECT_EQ(asked, c.asked) << c.outcome;
  }
}

// ---- the replies of pings and of the DHCP client

// The one reading of a ping reply for the 720's own check and the HQL line's check of the 720.
TEST(Line720Replies, APingCountsAsAnsweredOnlyWithPacketsBackAndTheNetworkReachable) {
  const struct {
    const char* reply;
    bool answered;
  } cases[] = {
      {"3 packets transmitted, 3 packets received", true},
      {"10 packets transmitted, 10 packets received", true},
      {"3 packets transmitted, 10 packets received, 0 packets lost", true},
      {"3 packets transmitted, 0 packets received", false},
      {"3 packets transmitted, 00 packets received", false},
      {"packets received", false},
      {"3 packets transmitted, packets received", false},
      {"Network is unreachable\r\n1 packets received", false},
      {"Invalid command", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(internetcheck::PingPacketsBack(c.reply), c.answered) << c.reply;
}

// The clone MAC read by the one rule of the clone replies, in the form the state compares.
TEST(Line720Replies, TheCloneMacIsTheWholeMacAfterItsLabelInLowerCase) {
  const struct {
    const char* reply;
    std::optional<std::string> mac;
  } cases[] = {
      {"Now: Clone MAC Address 00:1A:2B:3C:4D:5E\r\nR-720W> ", "00:1a:2b:3c:4d:5e"},
      {"Now: Clone MAC Address 001A2B3C4D5E\r\n", "00:1a:2b:3c:4d:5e"},
      {"Now: Clone MAC Address 00-00-00-00-00-00\r\n", "00:00:00:00:00:00"},
      {"Now: Clone MAC Address 00:1A:2B:3C:4D:5E (cloned)\r\n", std::nullopt},
      {"Now: Clone MAC Address 00:1A:2B", std::nullopt},
      {"Clone MAC Address 00:1A:2B:3C:4D:5E\r\n", std::nullopt},
      {"Invalid command\r\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(line720::ShownCloneMac(c.reply), c.mac) << c.reply;
}

TEST(Line720Replies, TheWanAddressIsTenCharactersAfterTheMarker) {
  EXPECT_EQ(line720::DhcpWanAddress("Now: DHCP  10.64.0.2\r\nR-720W> "),
            std::optional<std::string>("10.64.0.2"));
  EXPECT_EQ(line720::DhcpWanAddress("Now: DHCP  0.0.0.0\r\n"), std::nullopt);
  EXPECT_EQ(line720::DhcpWanAddress("Now: DHCP  10.64.0.2; reboot\r\n"), std::nullopt);
  EXPECT_EQ(line720::DhcpWanAddress("Now: Getting WAN IP\r\n"), std::nullopt);
}

// ---- the Internet check's log-in rounds and its questions to the router

// A log-in of the test's own: in or not, and the policy it was tried by.
struct TriedLogin {
  bool in = false;
  ConnectPolicy policy;
  explicit operator bool() const { return in; }
};

// The rounds tried, by their policies (P as given, W the web interface logged out first, L that
// without the wait before it), R where the pause and the lease renewal come.
TEST(LogIn720, TriesAsGivenThenWithTheWebLoggedOutThenAfterTheRenewalUnlessStopped) {
  const struct {
    int logsInAt;  // the round that logs in; 0: none
    bool stopped;
    const char* rounds;
  } cases[] = {
      {1, false, "P"},    {2, false, "PW"}, {3, false, "PWRL"},
      {0, false, "PWRL"}, {0, true, "PW"},  {2, true, "PW"},
  };
  for (const auto& c : cases) {
    std::string rounds;
    int tried = 0;
    const auto open = [&](const ConnectPolicy& policy) {
      const bool web = policy.webLogout;
      rounds += !web && policy.waitBeforeMs == 5000  ? 'P'
                : web && policy.waitBeforeMs == 5000 ? 'W'
                : web && policy.waitBeforeMs == 0    ? 'L'
                                                     : '?';
      EXPECT_EQ(policy.exitCommand, "EXIT");
      return TriedLogin{++tried == c.logsInAt, policy};
    };
    const std::optional<TriedLogin> login = line720::LogInAfterRestart<TriedLogin>(
        ConnectPolicy{.attempts = 2, .waitBeforeMs = 5000, .exitCommand = "EXIT"}, open,
        [&] { return c.stopped; }, [&] { rounds += 'R'; });
    EXPECT_EQ(rounds, c.rounds) << c.logsInAt << c.stopped;
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(static_cast<bool>(*login), c.logsInAt != 0);
    EXPECT_EQ(login->policy.webLogout, rounds.size() > 1);
  }
}

// The Wi-Fi steps' log-in: the rounds tried by their policies (P the first: two connects, no
// wait, no web logout; W a later one: two connects after the session before was closed (x), 3 s
// waited and the web interface logged out), for a first log-in and for one again after a
// session that was in.
TEST(LogIn720, TheWifiLogInTriesASecondRoundWithTheWebLoggedOut) {
  struct Login {
    Login(bool in, ConnectPolicy policy, std::string* trail)
        : in(in), policy(std::move(policy)), trail(trail) {}
    Login(Login&& other) noexcept
        : in(other.in), policy(other.policy), trail(std::exchange(other.trail, nullptr)) {}
    ~Login() {
      if (trail) *trail += 'x';
    }
    explicit operator bool() const { return in; }
    bool in;
    ConnectPolicy policy;
    std::string* trail;
  };
  const struct {
    bool again;    // logging in again after a session that was in
    int logsInAt;  // the round that logs in; 0: none
    const char* rounds;
  } cases[] = {
      {false, 1, "P"}, {false, 2, "PxW"}, {false, 0, "PxW"}, {true, 1, "xW"}, {true, 0, "xW"},
  };
  for (const auto& c : cases) {
    std::string rounds;
    int tried = 0;
    const auto open = [&](const ConnectPolicy& policy) {
      EXPECT_EQ(policy.attempts, 2);
      EXPECT_EQ(policy.retries, 0);
      EXPECT_EQ(policy.exitCommand, "EXIT");
      EXPECT_TRUE(policy.logConnection);
      const bool later = policy.webLogout && policy.waitBeforeMs == 3000 && policy.waitBeforeStops;
      const bool first = !policy.webLogout && policy.waitBeforeMs == 0;
      rounds += later ? 'W' : first ? 'P' : '?';
      return Login(++tried == c.logsInAt, policy, &rounds);
    };
    std::optional<Login> login = [&] {
      if (!c.again) return line720::LogInWithWebLogout<Login>(line720::WlanPolicy("EXIT"), open);
      std::optional<Login> before(std::in_place, true, ConnectPolicy{}, &rounds);
      line720::LogInAgain(before, line720::WlanPolicy("EXIT"), open);
      return before;
    }();
    EXPECT_EQ(rounds, c.rounds) << c.again << c.logsInAt;
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(static_cast<bool>(*login), c.logsInAt != 0);
    login->trail = nullptr;
  }
}

// The router pings its public hosts a host at a time and stops at the first that answers; every
// reply is logged, an unanswered one too.
TEST(Ping720, APublicHostThatAnswersEndsThePings) {
  const std::string unreachable = "connect: Network is unreachable";
  const std::string none = "3 packets transmitted, 0 packets received";
  const std::string some = "3 packets transmitted, 2 packets received";
  const struct {
    std::optional<std::string> first, second;  // nullopt: unanswered
    bool answered;
    std::size_t pinged;
  } cases[] = {
      {some, none, true, 1},  {unreachable, some, true, 2},           {std::nullopt, some, true, 2},
      {none, none, false, 2}, {std::nullopt, std::nullopt, false, 2},
  };
  for (const auto& c : cases) {
    ReplyTableChannel router;
    router.replies["ip ping 8.8.8.8"] = {c.first};
    router.replies["ip ping 1.1.1.1"] = {c.second};
    std::vector<std::string> logged;
    EXPECT_EQ(line720::PublicHostsAnswer(router,
                                         [&](const std::string& text) { logged.push_back(text); }),
              c.answered);
    const std::vector<std::string> both = {"ip ping 8.8.8.8", "ip ping 1.1.1.1"};
    EXPECT_EQ(router.sent, std::vector<std::string>(both.begin(), both.begin() + c.pinged));
    EXPECT_EQ(router.timeOuts, std::vector<int>(c.pinged, 5000));
    EXPECT_EQ(logged.size(), c.pinged);
    EXPECT_EQ(logged.front(), c.first.value_or(""));
  }
}

// The WAN address is asked again once, after a pause, while the router is still getting it.
TEST(WanAddress720, IsAskedAgainOnceWhileTheRouterIsGettingIt) {
  const std::string getting = "WAN: DHCP\r\nNow: Getting WAN IP\r\n";
  const struct {
    std::vector<std::optional<std::string>> replies;  // the last one stands
    bool pauseEnds;
    std::optional<std::string> address;
    std::size_t asked;
    std::vector<int> pauses;
  } cases[] = {
      {{"Now: DHCP  10.64.0.2\r\n"}, true, "10.64.0.2", 1, {}},
      {{getting, "Now: DHCP  10.64.0.7\r\n"}, true, "10.64.0.7", 2, {15000}},
      {{getting, "Now: DHCP  10.64.0.7\r\n"}, false, std::nullopt, 1, {15000}},
      {{getting}, true, std::nullopt, 2, {15000}},
      {{std::nullopt}, true, std::nullopt, 1, {}},
  };
  for (const auto& c : cases) {
    ReplyTableChannel router;
    router.replies["wan ?"].assign(c.replies.begin(), c.replies.end());
    std::vector<std::string> logged;
    std::vector<int> pauses;
    const std::optional<std::string> address = line720::AskWanAddress(
        router, [&](const std::string& text) { logged.push_back(text); },
        [&](int ms) { return pauses.push_back(ms), c.pauseEnds; });
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(router.sent, std::vector<std::string>(c.asked, "wan ?"));
    EXPECT_EQ(router.timeOuts, std::vector<int>(c.asked, 20000));
    EXPECT_EQ(pauses, c.pauses);
    EXPECT_EQ(logged.size(), c.asked);
  }
}

}  // namespace
