// The route work of an Ethernet router's WAN set-up against a router of the test's own table (the
// WAN tests' model commands, no device): the lines it gets in order with the logins and leaves
// among them, the waits, the log, the gateway the routes go through and what the set-up is told,
// for a static WAN, a dynamic one learning its gateway, no login, no gateway, a stop, and the
// route count with and without a login.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/wan/EthernetRoutes.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"
#include "tests/Ordana/steps/wan/WanModel.h"
#include "tests/Ordana/steps/wan/WanState.h"

namespace ethernetroutestest {

using ethernetroutes::End;
using CommandKey = ethernetroutes::Router::CommandKey;

// The router: the model's commands over a table channel, each reopen (answered in turn by
// reopens, a login that works once the list is used up) and leave in the same record as the
// lines; the stop comes at the wait numbered stopAtWait (1 is the first; 0: none).
struct TableRouter {
  ReplyTableChannel channel{"OK"};
  bool connected = true;
  std::deque<bool> reopens;
  std::vector<std::string> lacking;
  int stopAtWait = 0;
  bool stopped = false;
  std::vector<int> waits;
  std::vector<std::string> log;

  std::optional<std::string> Command(const std::string& section, const std::string& key) {
    for (const std::string& lacked : lacking)
      if (lacked == section + "/" + key) {
        log.push_back("The model has no command " + lacked);
        return std::nullopt;
      }
    return wantest::Lookup(section, key);
  }
  std::string Reply(const std::string& line) {
    std::string reply;
    channel.Exchange({.text = line}, reply);
    return reply;
  }
  bool Wait(int ms) {
    waits.push_back(ms);
    if (static_cast<int>(waits.size()) == stopAtWait) stopped = true;
    return !stopped;
  }
  ethernetroutes::Router Router(TSetup& state) {
    return {.connected = [this] { return connected; },
            .reopen =
                [this] {
                  channel.sent.push_back("<reopen>");
                  connected = reopens.empty() || reopens.front();
                  if (!reopens.empty()) reopens.pop_front();
                  return connected;
                },
            .close =
                [this] {
                  channel.sent.push_back("<leave>");
                  connected = false;
                },
            .command =
                [this](const std::string& section, const std::string& key) {
                  const std::optional<std::string> line = Command(section, key);
                  return line ? Reply(*line) : std::string();
                },
            .lookup = [this](const std::string& section,
                             const std::string& key) { return Command(section, key); },
            .shows =
                [this](const CommandKey& query, const CommandKey& answer) {
                  const std::string reply = Reply(*wantest::Lookup(query.first, query.second));
                  return reply.find(*wantest::Lookup(answer.first, answer.second)) !=
                         std::string::npos;
                },
            .readGate =
                [this, &state](wan::GateAsking ask) {
                  ask.pause = [this](int ms) { return Wait(ms); };
                  ask.log = [this](const std::string& text) { log.push_back(text); };
                  const std::optional<std::string> gate = wan::ReadProviderGate(ask);
                  if (gate) state.RouteGate = *gate;
                  return gate.has_value();
                },
            .listed =
                [this](const std::string& list) {
                  const bool listed = wan::ListsRoutes(list, wan::kRouterLan, wan::kRouterWan);
                  if (listed) log.push_back("Listed");
                  return listed;
                },
            .step = {.log = [this](const std::string& text) { log.push_back(text); },
                     .wait = [this](int ms) { Wait(ms); },
                     .stopped = [this] { return stopped; }}};
  }
};

// The provider's PPTP tariff with two routes, the WAN dynamic.
void Pptp(TSetup& s) {
  s.WanType = 2;
  wantest::AddRoute(s, "10.0.0.0", "255.0.0.0");
  wantest::AddRoute(s, "172.16.0.0", "255.240.0.0");
}
void StaticManual(TSetup& s) {
  Pptp(s);
  s.ManualMode = true;
  s.WanIpSettings = {.Static = true, .Ip = "10.9.0.2", .Mask = "255.255.0.0", .Gate = "10.9.0.1"};
}
void DynamicNoAddress(TableRouter& r) {
  r.channel.replies["wan dhcp status"] = {"DHCP discovering"};
}

const std::vector<std::string> kReload = {"<reopen>", "dns auto", "wan ip dynamic", "wan reload"};
// The WAN's address on the third poll, the gateway on the first read.
const std::vector<std::string> kLearnt = {"wan dhcp status", "wan dhcp status", "wan dhcp status",
                                          "route show"};
const std::vector<std::string> kCount = {"<reopen>", "route show", "<leave>"};
const std::vector<int> kLearntWaits = {10000, 10000, 10000};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
std::vector<int> Joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct WayCase {
  const char* name;
  std::function<void(TSetup&)> set;
  std::function<void(TableRouter&)> router;
  End end;
  bool add, counted;
  std::vector<std::string> sent;
  std::vector<int> waits;
  std::string gate;  // RouteGate afterwards (it was "stale")
  std::vector<std::string> log;
};

void PrintTo(const WayCase& c, std::ostream* out) { *out << c.name; }

class Ways : public ::testing::TestWithParam<WayCase> {};

TEST_P(Ways, LearnTheGatewayAndCountTheRoutesWithTheirLinesWaitsAndLog) {
  const WayCase& c = GetParam();
  const auto state = wantest::NewState();
  state->RouteGate = "stale";
  c.set(*state);
  TableRouter router;
  router.channel.replies["wan dhcp status"] = {"DHCP discovering", "DHCP discovering",
                                               "DHCP bound 10.20.30.7"};
  router.channel.replies["route show"] = {wantest::kRouteTable};
  if (c.router) c.router(router);
  const ethernetroutes::Routes routes = ethernetroutes::Prepare(router.Router(*state), *state);
  EXPECT_EQ(routes.end, c.end);
  EXPECT_EQ(routes.add, c.add);
  EXPECT_EQ(routes.counted, c.counted);
  EXPECT_EQ(router.channel.sent, c.sent);
  EXPECT_EQ(router.waits, c.waits);
  EXPECT_EQ(state->RouteGate, c.gate);
  EXPECT_EQ(router.log, c.log);
}

const char* const kNoCountLogin = "No login to read the router's routes: they are written";

INSTANTIATE_TEST_SUITE_P(
    Routers, Ways,
    ::testing::Values(
        // A static WAN's own gateway: nothing is learnt, the routes are counted.
        WayCase{"StaticManual",
                StaticManual,
                {},
                End::Script,
                true,
                true,
                kCount,
                {20000},
                "10.9.0.1",
                {}},
        WayCase{"StaticTariff",
                [](TSetup& s) {
                  Pptp(s);
                  s.WanIpSettings = {.Static = true, .Gate = "10.9.0.1"};
                  s.FixedWanGate = "10.8.0.1";
                },
                {},
                End::Script,
                true,
                true,
                kCount,
                {20000},
                "10.8.0.1",
                {}},
        WayCase{"DynamicWithRoutes",
                Pptp,
                {},
                End::Script,
                true,
                true,
                Joined({kReload, kLearnt, kCount}),
                Joined({kLearntWaits, {20000}}),
                "10.20.30.1",
                {"The provider's gateway: 10.20.30.1"}},
        // Plain Ethernet takes no routes: the router is not touched.
        WayCase{"NoRoutesWanted",
                [](TSetup& s) { wantest::AddRoute(s, "10.0.0.0", "255.0.0.0"); },
                {},
                End::Script,
                false,
                false,
                {},
                {},
                "stale",
                {}},
        // Without a login nothing is learnt, and the session gone is not counted over; a gateway
        // left from before is no gateway for the routes.
        WayCase{
            "NoLoginForTheGateway",
            Pptp,
            [](TableRouter& r) { r.reopens = {false}; },
            End::Script,
            true,
            true,
            {"<reopen>", "<leave>"},
            {20000},
            "",
            {"No login to learn the provider's gateway: the routes go without one", kNoCountLogin}},
        WayCase{"GatewayNotLearnt",
                Pptp,
                DynamicNoAddress,
                End::NoGate,
                false,
                false,
                Joined({kReload, std::vector<std::string>(20, "wan dhcp status")}),
                std::vector<int>(20, 10000),
                "",
                {"The WAN got no address after 20 polls"}},
        WayCase{"ModelWithoutTheAddressQuery",
                Pptp,
                [](TableRouter& r) { r.lacking = {"STATIC_ROUTE_STATUS/WAN_DHCP"}; },
                End::NoGate,
                false,
                false,
                kReload,
                {},
                "",
                {"The model has no command STATIC_ROUTE_STATUS/WAN_DHCP"}},
        WayCase{"StopWhileLearning",
                Pptp,
                [](TableRouter& r) {
                  DynamicNoAddress(r);
                  r.stopAtWait = 2;
                },
                End::Stopped,
                false,
                false,
                Joined({kReload, {"wan dhcp status"}}),
                {10000, 10000},
                "",
                {"Stopped while the WAN waited for its address"}},
        // A stop in the wait before the count: the count still reads, the script is not sent.
        WayCase{"StopBeforeTheScript",
                StaticManual,
                [](TableRouter& r) { r.stopAtWait = 1; },
                End::Stopped,
                true,
                true,
                kCount,
                {20000},
                "10.9.0.1",
                {}},
        WayCase{"NoLoginForTheCount",
                StaticManual,
                [](TableRouter& r) { r.reopens = {false}; },
                End::Script,
                true,
                true,
                {"<reopen>", "<leave>"},
                {20000},
                "10.9.0.1",
                {kNoCountLogin}},
        WayCase{"SessionGoneBeforeTheCount",
                StaticManual,
                [](TableRouter& r) { r.connected = false; },
                End::Script,
                true,
                true,
                {"<leave>"},
                {20000},
                "10.9.0.1",
                {kNoCountLogin}},
        // More than five interface names in the list: the routes are there already.
        WayCase{"RoutesListedAlready",
                Pptp,
                [](TableRouter& r) {
                  std::string table = wantest::kRouteTable;
                  for (int i = 0; i < 3; ++i)
                    table +=
                        "\n10." + std::to_string(i) + ".0.0 10.20.30.1 255.255.0.0 UG 0 0 0 br0";
                  r.channel.replies["route show"] = {table};
                },
                End::Script,
                false,
                true,
                Joined({kReload, kLearnt, kCount}),
                Joined({kLearntWaits, {20000}}),
                "10.20.30.1",
                {"The provider's gateway: 10.20.30.1", "Listed"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace ethernetroutestest
