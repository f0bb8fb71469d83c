// The gateway Internet check's readers and decisions: the cable markers, the DHCP client's
// status and its result texts, the WAN state poll on a clock of the test's own, the gateway's ping
// lines and the verdict of the pings.
#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

namespace {

using namespace gatewayinternet;

// A clock that moves only by the waits asked and the time the test says a query takes.
class FakeClock : public IStepWaits {
 public:
  // Records each requested wait, advances the clock by it, and always returns true, so the poll
  // never sees a stop from this clock.
  bool Wait(int milliseconds) override {
    waited.push_back(milliseconds);
    now = now.addMSecs(milliseconds);
    return true;
  }
  // Advances time without recording it, so a query's duration counts toward the poll's time limit
  // but not toward the waits compared later.
  void SleepNoPump(int milliseconds) override { now = now.addMSecs(milliseconds); }
  QDateTime Now() override { return now; }

  // A fixed start; only the time that passes from it matters.
  QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
  std::vector<int> waited;
};

// ---- The cable ----

struct LinkCase {
  const char* reply;
  bool up;
  // Where "Link Success" counts too (the set-up page's cable check).
  bool upWithSuccess;
};
class Link : public ::testing::TestWithParam<LinkCase> {};
TEST_P(Link, TellsTheEightMarkersFromOtherStates) {
  EXPECT_EQ(LinkUp(GetParam().reply), GetParam().up) << GetParam().reply;
  EXPECT_EQ(LinkUp(GetParam().reply, LinkSuccess::Counts), GetParam().upWithSuccess)
      << GetParam().reply;
}
// Only the values 4 to 7 after the exact "LinkSt" spacing count as up; 3 and 8 do not, and one
// blank too few on either side of "=" fails. "Link Success" counts only when LinkSuccess::Counts
// is passed.
INSTANTIATE_TEST_SUITE_P(
    Markers, Link,
    ::testing::Values(LinkCase{"Port\r\nLinkSt         =          4\r\n", true, true},
                      LinkCase{"LinkSt         =          7", true, true},
                      LinkCase{"LinkSt \t\t=          5", true, true},
                      LinkCase{"LinkSt \t\t=          6\r\n", true, true},
                      LinkCase{"LinkSt         =          3", false, false},
                      LinkCase{"LinkSt         =          8", false, false},
                      LinkCase{"LinkSt        =          5", false, false},  // eight blanks
                      LinkCase{"LinkSt         =         5", false, false},  // nine after "="
                      LinkCase{"enet1: Link Success\r\n", false, true},
                      LinkCase{"Link Failed", false, false}, LinkCase{"", false, false}));

// ---- The DHCP client's status ----

struct DhcpCase {
  const char* name;
  std::string reply;
  // The result texts afterwards, from "old" in each.
  std::string ip, mask, dns1, dns2, dns3;
};
class Dhcp : public ::testing::TestWithParam<DhcpCase> {};
TEST_P(Dhcp, FillsTheResultTextsItCanRead) {
  const DhcpCase& c = GetParam();
  // Every text starts as "old", so a field left alone reads "old" and a cleared one reads "".
  TSetup state;
  state.ResultWanIp = state.ResultWanMask = "old";
  state.ResultDns1 = state.ResultDns2 = state.ResultDns3 = "old";
  // Parsing reads the reply alone; taking the result is the only step that writes into the setup.
  TakeDhcpStatus(ParseDhcpStatus(c.reply), state);
  EXPECT_EQ(state.ResultWanIp, c.ip);
  EXPECT_EQ(state.ResultWanMask, c.mask);
  EXPECT_EQ(state.ResultDns1, c.dns1);
  EXPECT_EQ(state.ResultDns2, c.dns2);
  EXPECT_EQ(state.ResultDns3, c.dns3);
}
INSTANTIATE_TEST_SUITE_P(
    Replies, Dhcp,
    ::testing::Values(
        DhcpCase{"ThreeServers",
                 "Client IP address: 10.0.0.5/24\r\nDNS server : 8.8.8.8, 8.8.4.4, 1.1.1.1\r\n",
                 "10.0.0.5", "255.255.255.0", "8.8.8.8", "8.8.4.4", "1.1.1.1"},
        DhcpCase{"TwoServers", "Client IP address: 10.0.0.5/16\r\nDNS server : a.example,b\r\n",
                 "10.0.0.5", "255.255.0.0", "a.example", "b", ""},
        // One server is the first, not the third.
        DhcpCase{"OneServer", "Client IP address: 10.0.0.5/24\r\nDNS server : 8.8.8.8\r\n",
                 "10.0.0.5", "255.255.255.0", "8.8.8.8", "", ""},
        DhcpCase{"ZeroServerKeepsItsText",
                 "Client IP address: 10.0.0.5/24\r\nDNS server : 0.0.0.0, 8.8.4.4\r\n", "10.0.0.5",
                 "255.255.255.0", "old", "8.8.4.4", ""},
        DhcpCase{"NoAddressYet", "Client IP address: 0.0.0.0/0\r\n", "old", "old", "old", "old",
                 "old"},
        DhcpCase{"PrefixNoNumber", "Client IP address: 10.0.0.5/x\r\n", "10.0.0.5", "old", "old",
                 "old", "old"},
        DhcpCase{"BlanksInTheAddress", "Client IP address:  10.0.0. 5 /8\r\n", "10.0.0.5",
                 "255.0.0.0", "old", "old", "old"},
        DhcpCase{"NoClientLine", "DHCP client off\r\nDNS server : 8.8.8.8\r\n", "old", "old", "old",
                 "old", "old"},
        DhcpCase{"NoAddressToTake", "Client IP address: nonsense/24\r\n", "old", "old", "old",
                 "old", "old"},
        DhcpCase{"Empty", "", "old", "old", "old", "old", "old"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WanAddress, IsTheClientAddressOrADash) {
  EXPECT_EQ(ReadWanAddress("Client IP address: 10.0.0.5/24\r\n"), "10.0.0.5");
  EXPECT_EQ(ReadWanAddress("Client IP address: 0.0.0.0/0\r\n"), "-");
  EXPECT_EQ(ReadWanAddress("Client IP address: host.example/24\r\n"), "-");
  EXPECT_EQ(ReadWanAddress("Invalid command"), "-");
  EXPECT_EQ(ReadWanAddress(""), "-");
}

// ---- The WAN state poll ----

const internetcheck::StateMarkers kMarkers = {"S0", "S1", "S2", "S3", "S4", "S5"};

// In each case, state is the state the poll must settle on, and polls is how many queries it must
// make.
struct PollCase {
  const char* name;
  std::vector<std::string> replies;  // one a poll, the last repeated; "!" goes unanswered
  int queryMs;                       // the time a query takes on the clock
  int state;
  int polls;
};
class Poll : public ::testing::TestWithParam<PollCase> {};
TEST_P(Poll, SettlesOnTheStateTheHistoryShows) {
  const PollCase& c = GetParam();
  FakeClock clock;
  int polls = 0;
  std::vector<int> history;
  // Picks this poll's reply, repeating the last one once the list runs out, and spends queryMs of
  // clock time before answering. A "!" reply returns no answer.
  const auto query = [&]() -> std::optional<std::string> {
    const std::string& reply = c.replies[std::min<std::size_t>(polls, c.replies.size() - 1)];
    ++polls;
    clock.SleepNoPump(c.queryMs);
    if (reply == "!") return std::nullopt;
    return reply;
  };
  // Forwards the pause to the clock, so each pause is recorded in waited.
  const auto pause = [&clock](int ms) { return clock.Wait(ms); };
  EXPECT_EQ(PollWanState(clock, kMarkers, query, pause, history), std::optional<int>(c.state));
  EXPECT_EQ(polls, c.polls);
  // The history starts at state 0 and records only changes, so no two neighbours are equal.
  EXPECT_EQ(history.front(), 0);
  for (std::size_t i = 1; i < history.size(); ++i) EXPECT_NE(history[i], history[i - 1]);
  // Exactly one kPollWaitMs wait per query, including the last.
  EXPECT_EQ(clock.waited, std::vector<int>(static_cast<std::size_t>(c.polls), kPollWaitMs));
}
// A connected state (S1) ends the poll at once. A state seen in two separate runs ends it too: S5,
// S2, S5 settles on 5 at the third poll. A single unbroken run of 5 never settles and ends as 0
// after kMaxPolls. An unanswered query ends the poll as 0 right away.
INSTANTIATE_TEST_SUITE_P(
    Histories, Poll,
    ::testing::Values(PollCase{"ConnectedAtOnce", {"x S1 y"}, 0, 1, 1},
                      PollCase{"RefusedThenConnected", {"S3", "S1"}, 0, 1, 2},
                      PollCase{"FiveTwice", {"S5", "S2", "S5"}, 0, 5, 3},
                      // Five in every poll counts once: the poll runs to its 101 polls.
                      PollCase{"FiveEveryPoll", {"S5"}, 0, 0, kMaxPolls},
                      PollCase{"ThreeBeforeFour", {"S4", "S3", "S4"}, 0, 3, kMaxPolls},
                      PollCase{"FourAlone", {"S4"}, 0, 4, kMaxPolls},
                      PollCase{"TwoAlone", {"S0", "S2", "S0"}, 0, 2, kMaxPolls},
                      PollCase{"NoMarker", {"Invalid command"}, 0, 0, kMaxPolls},
                      PollCase{"Unanswered", {"S4", "!"}, 0, 0, 2},
                      // A slow gateway: the 2 min 30 s end the poll before 101 polls.
                      PollCase{"TimeBound", {"S2"}, 2000, 2, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause allows two waits and refuses the third; the stop must give no state at all, not the 4
// every query reports.
TEST(PollStop, AStoppedWaitEndsThePollWithNoState) {
  FakeClock clock;
  std::vector<int> history;
  int pauses = 0;
  const auto query = []() -> std::optional<std::string> { return "S4"; };
  const auto pause = [&pauses](int) { return ++pauses < 3; };
  EXPECT_EQ(PollWanState(clock, kMarkers, query, pause, history), std::nullopt);
  EXPECT_EQ(pauses, 3);
}

// ---- The gateway's pings ----

TEST(GatewayPings, AlternateTheMakersHostAndThePublicOne) {
  // Six lines alternate the maker's host with the public host, which is taken from the URL without
  // its scheme and path.
  EXPECT_EQ(GatewayPingLines("www.maker.example", "http://search.example/q"),
            (std::vector<std::string>{"ip ping www.maker.example", "ip ping search.example",
                                      "ip ping www.maker.example", "ip ping search.example",
                                      "ip ping www.maker.example", "ip ping search.example"}));
  // A host from the settings file that would change the line is left out.
  EXPECT_EQ(GatewayPingLines("a.example;reboot", "10.0.0.1"),
            std::vector<std::string>(kGatewayPings, "ip ping 10.0.0.1"));
  // A refused maker host and an empty public host leave no line to send.
  EXPECT_EQ(GatewayPingLines("a b", ""), std::vector<std::string>{});
}

// ---- The verdict ----

struct VerdictCase {
  int state;
  int wanType;
  bool manual;
  bool byName, byAddress, gateway;
  const char* wanAddress;
  bool wanAnswers;
  const char* outcome;
  const char* asked;  // the checks asked, in order: N name, I address, G gateway, W WAN, P ping
};
class Verdict : public ::testing::TestWithParam<VerdictCase> {};
TEST_P(Verdict, NamesWhereTheConnectionBreaksAskingOnlyWhatCounts) {
  const VerdictCase& c = GetParam();
  std::string asked;
  PingChecks checks;
  // Each check appends its letter and then, through the comma operator, returns the case's value,
  // so asked records which checks ran and in what order.
  checks.pcByName = [&] { return asked += 'N', c.byName; };
  checks.pcByAddress = [&] { return asked += 'I', c.byAddress; };
  checks.deviceByName = [&] { return asked += 'G', c.gateway; };
  checks.wanAddress = [&] { return asked += 'W', std::string(c.wanAddress); };
  // Also checks that the WAN ping is given exactly the address the WAN check returned.
  checks.pcPingsWan = [&](const std::string& address) {
    EXPECT_EQ(address, c.wanAddress);
    return asked += 'P', c.wanAnswers;
  };
  EXPECT_EQ(PingVerdict(c.state, c.wanType, c.manual, checks), c.outcome);
  EXPECT_EQ(asked, c.asked);
}
// Reaching the PC by name ends the checks at once, as does state 3 after a failed name check.
// Reaching it by address then asks about the gateway, whose answer picks PING_ERROR_PC or
// PING_ERROR_URL_DEVICE. Otherwise a "-" WAN address gives a NotSuccess outcome whose suffix
// follows manual. A WAN address that answers gives PING_ERROR_M or PING_ERROR_A, or
// PING_ERROR_PROVIDER in state 4. One that does not answer gives the outcome for its WAN type.
INSTANTIATE_TEST_SUITE_P(
    Checks, Verdict,
    ::testing::Values(
        VerdictCase{1, 0, true, true, false, false, "", false, "InternetConnectionSuccess", "N"},
        VerdictCase{3, 1, true, false, true, true, "", false, "STATUS_4M", "N"},
        VerdictCase{3, 2, false, false, true, true, "", false, "STATUS_4A", "N"},
        VerdictCase{4, 1, false, false, true, true, "", false, "PING_ERROR_PC", "NIG"},
        VerdictCase{0, 1, false, false, true, false, "", false, "PING_ERROR_URL_DEVICE", "NIG"},
        VerdictCase{1, 0, true, false, false, false, "-", false, "InternetConnectionNotSuccess_M",
                    "NIW"},
        VerdictCase{2, 1, false, false, false, false, "-", false, "InternetConnectionNotSuccess_A",
                    "NIW"},
        VerdictCase{1, 0, true, false, false, false, "10.0.0.5", true, "PING_ERROR_M", "NIWP"},
        VerdictCase{1, 0, false, false, false, false, "10.0.0.5", true, "PING_ERROR_A", "NIWP"},
        VerdictCase{4, 1, true, false, false, false, "10.0.0.5", true, "PING_ERROR_PROVIDER",
                    "NIWP"},
        VerdictCase{1, 0, true, false, false, false, "10.0.0.5", false, "PING_ERROR_DHCP_CLIENT",
                    "NIWP"},
        VerdictCase{0, 2, false, false, false, false, "10.0.0.5", false, "PING_ERROR_ORVEK",
                    "NIWP"}));

}  // namespace
