// The provider's gateway of the routers' WAN set-ups: which connections route through it, the
// gateway a static WAN takes, and the reading of it off the router's routing table, read after
// read once its WAN address shows, with the waits between and what the log says.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/ProviderGate.h"
#include "tests/Ordana/steps/wan/WanState.h"

namespace {

using wantest::NewState;

// ---- Which connections route through the provider's gateway ----

struct WantCase {
  const char* name;
  int wanType;
  // withRoutes adds one route to the set-up before the checks. noWanIp is written into the PPPoE
  // settings whatever the WAN type, so the Pptp case with it set shows the flag is ignored outside
  // PPPoE.
  bool withRoutes;
  bool noWanIp;
  // The two expectations: routesWanted for wan::RoutesWanted and noAddress for wan::NoWanIp.
  bool routesWanted;
  bool noAddress;
};

void PrintTo(const WantCase& c, std::ostream* out) { *out << c.name; }

class RoutesWanted : public ::testing::TestWithParam<WantCase> {};

// In this table, types 1 to 3 with a route want routes, while type 0, types outside 0 to 3 and an
// empty route list (tried on type 2) do not. NoWanIp is true only for type 1 with its flag set.
TEST_P(RoutesWanted, OnlyATunnelWithRoutesAndPppoeWithoutAnAddressTakesNone) {
  const WantCase& c = GetParam();
  auto state = NewState();
  state->WanType = c.wanType;
  state->WanPppoe.NoWanIp = c.noWanIp;
  if (c.withRoutes) {
    // The route list holds owned pointers, so the route is built on the heap and moved in. Bits
    // takes a netmask here, not a prefix count.
    auto route = std::make_unique<TSRoute>();
    route->Net = "10.0.0.0";
    route->Bits = "255.0.0.0";
    state->Routes.push_back(std::move(route));
  }
  EXPECT_EQ(wan::RoutesWanted(*state), c.routesWanted);
  EXPECT_EQ(wan::NoWanIp(*state), c.noAddress);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, RoutesWanted,
    ::testing::Values(WantCase{"Ethernet", 0, true, false, false, false},
                      WantCase{"Pppoe", 1, true, false, true, false},
                      WantCase{"PppoeWithoutAddress", 1, true, true, true, true},
                      WantCase{"Pptp", 2, true, false, true, false},
                      WantCase{"PptpFlagIsPppoesOnly", 2, true, true, true, false},
                      WantCase{"L2tp", 3, true, false, true, false},
                      WantCase{"NoRoutes", 2, false, false, false, false},
                      WantCase{"UnknownType", 4, true, false, false, false},
                      WantCase{"Negative", -1, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ManualMode alone chooses between the two gates: with both set, true gives the typed
// WanIpSettings.Gate and false gives FixedWanGate.
TEST(StaticRouteGate, IsTheTypedOneInAManualSetUpAndTheTariffsOtherwise) {
  auto state = NewState();
  state->WanIpSettings.Gate = "192.0.2.1";
  state->FixedWanGate = "198.51.100.1";
  state->ManualMode = true;
  EXPECT_EQ(wan::StaticRouteGate(*state), "192.0.2.1");
  state->ManualMode = false;
  EXPECT_EQ(wan::StaticRouteGate(*state), "198.51.100.1");
}

// ---- The gateway read off the routing table ----

std::string DefaultRoute(const std::string& gate) {
  return "Destination Gateway Genmask Flags\r\n"
         "10.1.0.0 0.0.0.0 255.255.0.0 U 0 0 0 br0\r\n"
         "0.0.0.0 " +
         gate + " 0.0.0.0 UG 0 0 0 eth1\r\nR-724T> ";
}
// The same table without the default row, so a read of it yields no gateway.
const std::string kNoDefaultRoute =
    "Destination Gateway Genmask Flags\r\n10.1.0.0 0.0.0.0 255.255.0.0 U 0 0 0 br0\r\nR-724T> ";

struct ReadCase {
  const char* name;
  // The tables of the reads in turn; past the last, the last again.
  std::vector<std::string> tables;
  // reads caps how many tables are read; tablesRead is how many the reader actually asked for.
  int reads;
  // sayWhyNone governs only the closing line when no gateway is found. A refused gateway is logged
  // on each read either way, as RefusedToTheEnd shows with two kRefused lines and sayWhyNone
  // false.
  bool sayWhyNone;
  // The wait that is cut (1 the first), 0 none.
  int cutWait;
  std::optional<std::string> gate;
  int tablesRead;
  std::vector<std::string> log;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProviderGate : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProviderGate, IsTheFirstDefaultRouteThroughAnAddressWithinItsReads) {
  const ReadCase& c = GetParam();
  int read = 0;
  std::vector<int> waits;
  std::vector<std::string> log;
  const std::optional<std::string> gate =
      wan::ReadProviderGate({.table =
                                 [&] {
                                   // Clamping to the last index lets a short list stand for a
                                   // table that stops changing. Every case gives at least one
                                   // table, since size() - 1 needs a non-empty list.
                                   const std::size_t at =
                                       std::min<std::size_t>(read++, c.tables.size() - 1);
                                   return c.tables[at];
                                 },
                             .pause =
                                 [&](int ms) {
                                   waits.push_back(ms);
                                   // A pause that returns false tells the reader to stop; only the
                                   // wait numbered cutWait does so.
                                   return static_cast<int>(waits.size()) != c.cutWait;
                                 },
                             .log = [&](const std::string& text) { log.push_back(text); },
                             .reads = c.reads,
                             .pauseMs = 7000,
                             .sayWhyNone = c.sayWhyNone});
  EXPECT_EQ(gate, c.gate);
  EXPECT_EQ(read, c.tablesRead);
  // A wait between two reads, none after the last.
  const int expectedWaits = c.cutWait > 0 ? c.cutWait : std::max(c.tablesRead - 1, 0);
  EXPECT_EQ(waits, std::vector<int>(expectedWaits, 7000));
  EXPECT_EQ(log, c.log);
}

// A gateway with an octet of 300 fails the IPv4 check. The reader logs this text and goes on to
// the next read instead of returning it.
const std::string kRefused =
    "The routes' gateway \"10.64.0.300\" is no IPv4 address: no static route is written";

// NoneWithinTheReads reads the gatewayless table 3 times with 2 waits and logs the read count.
// NoneAndQuiet does the same but logs nothing, because sayWhyNone is false.
INSTANTIATE_TEST_SUITE_P(
    Tables, ProviderGate,
    ::testing::Values(ReadCase{"FirstRead",
                               {DefaultRoute("10.20.30.1")},
                               10,
                               true,
                               0,
                               "10.20.30.1",
                               1,
                               {"The provider's gateway: 10.20.30.1"}},
                      ReadCase{"ComesOnTheThirdRead",
                               {"", kNoDefaultRoute, DefaultRoute("10.20.30.1")},
                               10,
                               true,
                               0,
                               "10.20.30.1",
                               3,
                               {"The provider's gateway: 10.20.30.1"}},
                      // Three dots make no address: the word is logged and the table read again.
                      ReadCase{"NoAddressIsReadAgain",
                               {DefaultRoute("10.64.0.300"), DefaultRoute("10.20.30.1")},
                               10,
                               true,
                               0,
                               "10.20.30.1",
                               2,
                               {kRefused, "The provider's gateway: 10.20.30.1"}},
                      ReadCase{"NoneWithinTheReads",
                               {kNoDefaultRoute},
                               3,
                               true,
                               0,
                               std::nullopt,
                               3,
                               {"The router lists no default route after 3 reads"}},
                      ReadCase{"NoneAndQuiet", {kNoDefaultRoute}, 3, false, 0, std::nullopt, 3, {}},
                      ReadCase{"RefusedToTheEnd",
                               {DefaultRoute("10.64.0.300")},
                               2,
                               false,
                               0,
                               std::nullopt,
                               2,
                               {kRefused, kRefused}},
                      ReadCase{"ACutWaitEndsTheReading",
                               {kNoDefaultRoute},
                               10,
                               true,
                               2,
                               std::nullopt,
                               2,
                               {"Stopped while waiting for the default route"}},
                      ReadCase{
                          "ACutWaitQuiet", {kNoDefaultRoute}, 10, false, 1, std::nullopt, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The WAN address waited for before the table is read ----

struct AddressCase {
  const char* name;
  // The poll that first shows the address (1 the first), 0 none.
  int shownAt;
  // The wait that is cut (1 the first), 0 none.
  int cutWait;
  bool sayWhyNone;
  std::optional<std::string> gate;
  // polls counts the calls to addressShown; the table is read only after one of them returns true.
  int polls;
  bool tableRead;
  std::vector<std::string> log;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class AddressWait : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressWait, EachPollFollowsAWaitAndTheTableIsReadOnlyOnceTheAddressShows) {
  const AddressCase& c = GetParam();
  int polls = 0;
  int waits = 0;
  bool tableRead = false;
  std::vector<std::string> log;
  // No reads count is given, so the reader's own default applies. The table always holds the
  // default route, so a single read settles the gate once the address shows.
  const std::optional<std::string> gate =
      wan::ReadProviderGate({.table =
                                 [&] {
                                   tableRead = true;
                                   return DefaultRoute("10.20.30.1");
                                 },
                             .pause = [&](int) { return ++waits != c.cutWait; },
                             .log = [&](const std::string& text) { log.push_back(text); },
                             .sayWhyNone = c.sayWhyNone,
                             .addressShown = [&] { return ++polls == c.shownAt; },
                             .addressPolls = 4});
  EXPECT_EQ(gate, c.gate);
  EXPECT_EQ(polls, c.polls);
  // Each poll follows its own wait, and the table is read right after the poll that shows the
  // address with no further wait, so ShowsOnTheThirdPoll takes 3 waits and 3 polls. A cut wait
  // ends things before its poll, so ACutWaitEndsTheWait stops at wait 2 after only 1 poll.
  EXPECT_EQ(waits, c.cutWait > 0 ? c.cutWait : c.polls) << "a wait before each poll";
  EXPECT_EQ(tableRead, c.tableRead);
  EXPECT_EQ(log, c.log);
}

// NeverComes runs all 4 polls and never reads the table. NeverComesQuiet shows that sayWhyNone
// false also silences its log line.
INSTANTIATE_TEST_SUITE_P(
    Polls, AddressWait,
    ::testing::Values(AddressCase{"ShowsOnTheThirdPoll",
                                  3,
                                  0,
                                  true,
                                  "10.20.30.1",
                                  3,
                                  true,
                                  {"The provider's gateway: 10.20.30.1"}},
                      AddressCase{"ShowsOnTheLastPoll",
                                  4,
                                  0,
                                  true,
                                  "10.20.30.1",
                                  4,
                                  true,
                                  {"The provider's gateway: 10.20.30.1"}},
                      AddressCase{"NeverComes",
                                  0,
                                  0,
                                  true,
                                  std::nullopt,
                                  4,
                                  false,
                                  {"The WAN got no address after 4 polls"}},
                      AddressCase{"NeverComesQuiet", 0, 0, false, std::nullopt, 4, false, {}},
                      AddressCase{"ACutWaitEndsTheWait",
                                  3,
                                  2,
                                  true,
                                  std::nullopt,
                                  1,
                                  false,
                                  {"Stopped while the WAN waited for its address"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
