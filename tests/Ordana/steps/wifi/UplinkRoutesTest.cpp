// The static routes over a Wi-Fi uplink against a router of the test's own table: the gateway
// read from the last line of the route list, when it is read at all, how often and how long
// apart, the routes written through it or left alone, and the router that leaves a query
// unanswered.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/UplinkRoutes.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"

namespace uplinkroutestest {

using consolelines::SentLines;

// Route lists as the router's console shows them, each line ended by a carriage return.
const char* const kUpTable =
    "Destination     Gateway         Genmask         Flags Iface\r\n"
    "10.20.30.0      0.0.0.0         255.255.255.0   U     eth1\r\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\r\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1\r\n";
const char* const kZeroGateTable =
    "Destination     Gateway         Genmask         Flags Iface\r\n"
    "0.0.0.0         0.0.0.0         0.0.0.0         U     eth1\r\n";
// The wanted routes on the LAN bridge already: more than five occurrences of br0 and eth1.
const char* const kListedTable =
    "10.20.30.0      0.0.0.0         255.255.255.0   U     eth1\r\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\r\n"
    "10.0.0.0        10.20.30.1      255.0.0.0       UG    br0\r\n"
    "172.16.0.0      10.20.30.1      255.240.0.0     UG    br0\r\n"
    "10.99.0.0       10.20.30.1      255.255.0.0     UG    br0\r\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1\r\n";

// One reading of a route list: the text handed to ReadGate and the destination, gateway and up
// flag expected from its last line.
struct GateCase {
  const char* name;
  std::string list;
  std::string destination, gateway;
  bool up;
};

// Lets gtest print a failing case by its name rather than by its fields.
void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

// Parameterised over GateCase; each instance runs the one test below.
class ReadGate : public ::testing::TestWithParam<GateCase> {};

// ReadGate works on the text alone, with no router involved: "Empty" shows an empty list yields
// empty strings and up false, and "ANamedDefault" shows a gateway that is a name is read as it
// stands but is not up.
TEST_P(ReadGate, TakesTheLastLineAndSaysWhetherTheConnectionIsUp) {
  const GateCase& c = GetParam();
  const uplinkroutes::GateReading reading = uplinkroutes::ReadGate(c.list);
  EXPECT_EQ(reading.destination, c.destination);
  EXPECT_EQ(reading.gateway, c.gateway);
  EXPECT_EQ(reading.up, c.up);
}

// Test names come from each case's name, so a failure reads like
// Lists/ReadGate.TakesTheLastLineAndSaysWhetherTheConnectionIsUp/NoGatewayYet.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadGate,
    ::testing::Values(
        GateCase{"DefaultRouteThroughAGateway", kUpTable, "0.0.0.0", "10.20.30.1", true},
        GateCase{"NoGatewayYet", kZeroGateTable, "0.0.0.0", "0.0.0.0", false},
        GateCase{"ANamedDefault", "default         gw.provider     0.0.0.0         UG    eth1\r\n",
                 "default", "gw.provider", false},
        GateCase{"Empty", "", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The router: its route list and commands over a table channel; the session's moves (reload,
// login, leave) in the same record as the lines.
struct TableRouter {
  // Holds a queue of answers for each console line and the record of what was sent; the session
  // markers below land in the same record as the lines, so one vector checks their order.
  ReplyTableChannel channel;
  // What reopen reports; false stands for a login that finds no session after the reload.
  bool session = true;
  // Makes every pause report a stop; the pause is still recorded first.
  bool stopAtPause = false;
  // Off: the model has no line that clears the routes.
  bool clears = true;
  // Milliseconds of each pause SetUp asked for, in order, e.g. {3000, 60000} when the gateway is
  // read twice.
  std::vector<int> pauses;
  // Text from both SendLinesOver's log and the Router's own log callback, searched by Logged.
  std::vector<std::string> log;

  // Only section SROUTE has lines here; any other section or key gives nullopt, meaning the model
  // has no such line.
  std::optional<std::string> Command(const std::string& section, const std::string& key) const {
    if (section != "SROUTE") return std::nullopt;
    if (key == "STATUS") return "route show";
    if (key == "CLEAR_ALL")
      return clears ? std::optional<std::string>("route clear") : std::nullopt;
    if (key == "ADD") return "route add <SROUTE_IP> <SROUTE_MASK> <SROUTE_GATE>";
    return std::nullopt;
  }
  // Sends a batch over the channel, stopping at the first line that fails and letting a cancel
  // finish the batch.
  SentLines Send(const std::vector<std::string>& lines) {
    const consolelines::SendPolicy whole = {.onFailure = consolelines::LineFailure::Stop,
                                            .onCancel = consolelines::OnCancel::Finish};
    // The same policy goes both to each line through AsLines and to the batch as a whole.
    return consolelines::SendLinesOver(channel, consolelines::AsLines(lines, whole), whole,
                                       {.log = [this](const std::string& t) { log.push_back(t); }});
  }
  // Every callback captures this, so the TableRouter must outlive any use of the returned Router.
  uplinkroutes::Router Router() {
    // Reload, login and leave write markers into channel.sent beside the console lines, as in
    // kLearnt's "<reload>", "<leave>", "<login>", "route show".
    return {.reload = [this] { channel.sent.push_back("<reload>"); },
            .reopen =
                [this] {
                  // The login marker is written even when the session fails, which is why
                  // NoSessionAfterTheReload still expects "<login>".
                  channel.sent.push_back("<login>");
                  return session;
                },
            .close = [this] { channel.sent.push_back("<leave>"); },
            .command =
                [this](const std::string& section, const std::string& key) {
                  const std::optional<std::string> text = Command(section, key);
                  // A key with no line sends nothing and returns an empty SentLines.
                  return text ? Send({*text}) : SentLines();
                },
            .send = [this](const std::vector<std::string>& lines) { return Send(lines); },
            .lookup = [this](const std::string& section,
                             const std::string& key) { return Command(section, key); },
            .pause =
                [this](int ms) {
                  // Recorded before the answer, so StoppedWhileWaiting lists the 60000 pause that
                  // ended its poll, while its 3000 pause, also answered with a stop, did not keep
                  // kLearnt from being sent in full.
                  pauses.push_back(ms);
                  return !stopAtPause;
                },
            .log = [this](const std::string& text) { log.push_back(text); }};
  }
  // True if any log entry contains part anywhere in it.
  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// Appends a wanted route; Bits holds the dotted mask that ends up in the route add line.
void AddRoute(TSetup& s, const std::string& net, const std::string& mask) {
  auto route = std::make_unique<TSRoute>();
  route->Net = net;
  route->Bits = mask;
  s.Routes.push_back(std::move(route));
}

// WanType 1 with an automatic address: the gateway has to be learnt from the route list.
void Pppoe(TSetup& s) { s.WanType = 1; }
void Static(TSetup& s) {
  s.WanType = 1;
  s.WanIpSettings.Static = true;
  s.WanIpSettings.Gate = "10.1.2.1";
}

// The learning read: the reload, the session left and reopened, then the route list whose last
// line gives the gateway.
const std::vector<std::string> kLearnt = {"<reload>", "<leave>", "<login>", "route show"};
// A read in a fresh session that checks whether the routes are listed already; the session is left
// afterwards.
const std::vector<std::string> kListed = {"<login>", "route show", "<leave>"};

// Concatenates the parts in the order given.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The writing session: a login, the clear, then one add per wanted route through gate; no leave
// follows it.
std::vector<std::string> Written(const std::string& gate) {
  return {"<login>", "route clear", "route add 10.0.0.0 255.0.0.0 " + gate,
          "route add 172.16.0.0 255.240.0.0 " + gate};
}

// One SetUp run: the state tweak, the lists answered to successive "route show" queries, a router
// tweak, and what is expected back.
struct SetUpCase {
  const char* name;
  std::function<void(TSetup&)> set;
  // In NeverUp one zero-gateway list is given, yet two readings of it are expected.
  std::deque<std::optional<std::string>> routeLists;
  std::function<void(TableRouter&)> router;
  bool done;
  std::vector<std::string> sent;
  std::vector<int> pauses;
  std::string gate;  // WanIpSettings.Gate afterwards
  std::vector<std::string> routes;
  // A part expected in the log; an empty string skips the check.
  const char* logged;
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class RoutesSetUp : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(RoutesSetUp, LearnTheGatewayWhereDueAndWriteTheRoutesThroughIt) {
  const SetUpCase& c = GetParam();
  TSetup state;
  // Every case starts from the same two wanted routes, so the expected add lines and ResultRoutes
  // match kBothRoutes.
  state.RoutesWanted = true;
  AddRoute(state, "10.0.0.0", "255.0.0.0");
  AddRoute(state, "172.16.0.0", "255.240.0.0");
  // Applied after the routes, so a case such as NoRoutesWanted can turn the wish off again.
  c.set(state);
  TableRouter router;
  router.channel.replies["route show"] = c.routeLists;
  // "OK" for the clear and for both routes through either gateway a case may use.
  for (const char* line :
       {"route clear", "route add 10.0.0.0 255.0.0.0 10.20.30.1",
        "route add 172.16.0.0 255.240.0.0 10.20.30.1", "route add 10.0.0.0 255.0.0.0 10.1.2.1",
        "route add 172.16.0.0 255.240.0.0 10.1.2.1"})
    router.channel.replies[line] = {"OK"};
  // Runs after the default replies, so a case's override, such as an empty queue for one route
  // add, replaces them.
  if (c.router) c.router(router);
  // False in the cases of an unanswered query, a failed login and an unanswered route; a gateway
  // never found still counts as done.
  EXPECT_EQ(uplinkroutes::SetUp(router.Router(), state), c.done);
  EXPECT_EQ(router.channel.sent, c.sent);
  EXPECT_EQ(router.pauses, c.pauses);
  EXPECT_EQ(state.WanIpSettings.Gate, c.gate);
  EXPECT_EQ(state.ResultRoutes, c.routes);
  // Tests the first character, so "" means no log check.
  if (*c.logged) {
    EXPECT_TRUE(router.Logged(c.logged)) << c.logged;
  }
}

// ResultRoutes entries are net and mask joined by a slash.
const std::vector<std::string> kBothRoutes = {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"};

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutesSetUp,
    ::testing::Values(SetUpCase{"UpAtOnce",
                                Pppoe,
                                {kUpTable},
                                {},
                                true,
                                Joined({kLearnt, kListed, Written("10.20.30.1")}),
                                {3000},
                                "10.20.30.1",
                                kBothRoutes,
                                "Gate=10.20.30.1"},
                      // Not up yet: a minute later it is.
                      SetUpCase{"UpAtTheSecondReading",
                                Pppoe,
                                {kZeroGateTable, kUpTable},
                                {},
                                true,
                                Joined({kLearnt, {"route show"}, kListed, Written("10.20.30.1")}),
                                {3000, 60000},
                                "10.20.30.1",
                                kBothRoutes,
                                "Gate=0.0.0.0"},
                      // The second reading stands: 0.0.0.0 takes no route and is not kept.
                      SetUpCase{"NeverUp",
                                Pppoe,
                                {kZeroGateTable},
                                {},
                                true,
                                Joined({kLearnt, {"route show"}}),
                                {3000, 60000},
                                "",
                                {},
                                "No gateway for the static routes (\"0.0.0.0\")"},
                      SetUpCase{"StoppedWhileWaiting",
                                Pppoe,
                                {kZeroGateTable},
                                [](TableRouter& r) { r.stopAtPause = true; },
                                true,
                                kLearnt,
                                {3000, 60000},
                                "",
                                {},
                                "not read again"},
                      SetUpCase{"AlreadyListed",
                                Pppoe,
                                {kListedTable},
                                {},
                                true,
                                Joined({kLearnt, kListed}),
                                {3000},
                                "10.20.30.1",
                                {},
                                "lists the routes already"},
                      // A fixed address learns nothing: the routes go through the gateway typed.
                      SetUpCase{"FixedAddress",
                                Static,
                                {kUpTable},
                                {},
                                true,
                                Joined({kListed, Written("10.1.2.1")}),
                                {},
                                "10.1.2.1",
                                {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"},
                                ""},
                      // Plain IP learns nothing, and without a gateway typed no route goes.
                      SetUpCase{"PlainIpWithoutAGateway",
                                [](TSetup&) {},
                                {kUpTable},
                                {},
                                true,
                                {},
                                {},
                                "",
                                {},
                                "none is written"},
                      // A gateway typed for a fixed address the user then left, or learnt on
                      // an earlier walk, is not the automatic address's: no route goes through it.
                      SetUpCase{"PlainIpWithAGatewayLeftFromBefore",
                                [](TSetup& s) { s.WanIpSettings.Gate = "10.1.2.1"; },
                                {kUpTable},
                                {},
                                true,
                                {},
                                {},
                                "10.1.2.1",
                                {},
                                "the address comes automatically"},
                      SetUpCase{"NoRoutesWanted",
                                [](TSetup& s) {
                                  // Pppoe first, then the wish cleared: nothing is sent and the
                                  // gateway stays empty.
                                  Pppoe(s);
                                  s.RoutesWanted = false;
                                },
                                {kUpTable},
                                {},
                                true,
                                {},
                                {},
                                "",
                                {},
                                ""},
                      SetUpCase{"TheQueryUnanswered",
                                Pppoe,
                                {std::nullopt},
                                {},
                                false,
                                kLearnt,
                                {3000},
                                "",
                                {},
                                "The provider's gateway is not learnt"},
                      SetUpCase{"NoSessionAfterTheReload",
                                Pppoe,
                                {kUpTable},
                                [](TableRouter& r) { r.session = false; },
                                false,
                                {"<reload>", "<leave>", "<login>"},
                                {3000},
                                "",
                                {},
                                "No session after the reload"},
                      SetUpCase{"ARouteUnanswered",
                                Pppoe,
                                {kUpTable},
                                [](TableRouter& r) {
                                  // An empty reply queue leaves the first route add unanswered:
                                  // the second add is never sent and ResultRoutes stays empty,
                                  // though the gateway was learnt.
                                  r.channel.replies["route add 10.0.0.0 255.0.0.0 10.20.30.1"] = {};
                                },
                                false,
                                Joined({kLearnt,
                                        kListed,
                                        {"<login>", "route clear",
                                         "route add 10.0.0.0 255.0.0.0 10.20.30.1"}}),
                                {3000},
                                "10.20.30.1",
                                {},
                                "while the static routes were written"}),
    [](const auto& info) { return std::string(info.param.name); });

// The router's routes are cleared before the fixed address's routes go in: the result page says
// the routes it had were removed only once the router answered the clear. A clear left unanswered
// ends the writing; a model without the clear line sends none and its routes stay beside the new.
struct ClearCase {
  // One clear scenario: a router tweak, then the done flag, ResultRoutes and ResultRoutesCleared
  // expected.
  const char* name;
  std::function<void(TableRouter&)> router;
  bool done;
  std::vector<std::string> routes;
  bool cleared;
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class RouteClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(RouteClear, IsNotedOnlyOnceTheRouterAnsweredIt) {
  const ClearCase& c = GetParam();
  TSetup state;
  state.RoutesWanted = true;
  AddRoute(state, "10.0.0.0", "255.0.0.0");
  // Set after the route, so no gateway is learnt and the route goes through 10.1.2.1.
  Static(state);
  TableRouter router;
  // Answers the listed-routes check; after this list the route is still written.
  router.channel.replies["route show"] = {kZeroGateTable};
  // Both lines of the writing session answer OK unless the case overrides them.
  for (const char* line : {"route clear", "route add 10.0.0.0 255.0.0.0 10.1.2.1"})
    router.channel.replies[line] = {"OK"};
  if (c.router) c.router(router);
  EXPECT_EQ(uplinkroutes::SetUp(router.Router(), state), c.done);
  EXPECT_EQ(state.ResultRoutes, c.routes);
  // True only in the case where the clear line was sent and answered.
  EXPECT_EQ(state.ResultRoutesCleared, c.cleared);
}

// NoClearLine still writes the route and reports done, but ResultRoutesCleared stays false.
INSTANTIATE_TEST_SUITE_P(
    Clears, RouteClear,
    ::testing::Values(ClearCase{"Answered", {}, true, {"10.0.0.0/255.0.0.0"}, true},
                      ClearCase{
                          "Unanswered",
                          [](TableRouter& r) { r.channel.replies["route clear"] = {std::nullopt}; },
                          false,
                          {},
                          false},
                      ClearCase{"NoClearLine",
                                [](TableRouter& r) { r.clears = false; },
                                true,
                                {"10.0.0.0/255.0.0.0"},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace uplinkroutestest
