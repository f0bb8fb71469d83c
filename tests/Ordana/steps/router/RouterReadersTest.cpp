// The router family's readers and line builders: the redial trace's verdict of a round and its
// on-demand lines, the device set-up's node pass, refused line and end reason, the commands of the
// nailed-up write, the order of the WAN address poll.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/DeviceSetupLines.h"
#include "Ordana/steps/router/ChannelRounds.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/steps/router/DialTrace.h"
#include "Ordana/steps/router/NailedUpLines.h"

namespace {

// Maps every label key to the key in angle brackets, so a reply below names a label as, say,
// "<CIP_address>", and each case shows which key RoundVerdict matched.
dialtrace::Labels SampleLabels() {
  return dialtrace::Labels::Of([](const char* key) { return std::string("<") + key + ">"; });
}

// One reply, the zero-based round it arrives in, and the outcome name RoundVerdict gives, or
// nullopt when the round decides nothing yet.
struct VerdictCase {
  const char* reply;
  int round;
  std::optional<std::string> outcome;
};

class RoundVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(RoundVerdict, NamesTheOutcomeTheReplyShows) {
  EXPECT_EQ(dialtrace::RoundVerdict(GetParam().reply, SampleLabels(), GetParam().round),
            GetParam().outcome);
}

// Rounds count from 0, so the fourth round is round 3: "<CDial_no_answer>" in round 2 gives no
// verdict, while a failed-dial label in round 3 or 10 gives InternetConnectionNotSuccess. Success
// labels decide from round 0 on.
INSTANTIATE_TEST_SUITE_P(
    Replies, RoundVerdict,
    ::testing::Values(VerdictCase{"x <CIP_address> 10.0.0.1", 0, "InternetConnectionSuccess"},
                      VerdictCase{"<CCHAP_login_to_remote_failed>", 5, "IncorrectLoginPassword"},
                      // The address wins over a CHAP line in the same reply.
                      VerdictCase{"<CCHAP_login_to_remote_failed> <CIP_address>", 1,
                                  "InternetConnectionSuccess"},
                      VerdictCase{"<CCall_out_is_not_allowed>", 2, "CALL_OUT_IS_NOT_ALLOWED"},
                      VerdictCase{"<CIPCP_opened>", 0, "InternetConnectionSuccess"},
                      VerdictCase{"<CINFO_PPP_READY>", 0, "InternetConnectionSuccess"},
                      // A failed dial ends the rounds only from the fourth on.
                      VerdictCase{"<CDial_no_answer>", 2, std::nullopt},
                      VerdictCase{"<CINFO_Call_Failed>", 3, "InternetConnectionNotSuccess"},
                      VerdictCase{"<CLCP_stopped>", 10, "InternetConnectionNotSuccess"},
                      VerdictCase{"nothing of note", 10, std::nullopt}));

// With every label empty, nothing matches even in round 10. Otherwise an empty label would be
// found at the start of any reply.
TEST(RoundVerdict, AnEmptyLabelIsNeverFound) {
  const dialtrace::Labels none = dialtrace::Labels::Of([](const char*) { return std::string(); });
  EXPECT_EQ(dialtrace::RoundVerdict("any reply at all", none, 10), std::nullopt);
}

// The table answers each section with its template and ignores the second argument. OnDemandLines
// fills <NODE_INDEX> with 1 and <MAX_IDLE_TIME> with 300. It splits the NAILED_UP text at '$' into
// two lines, and takes the closing save line from the table's fallback answer.
TEST(OnDemandLines, FillTheNodeAndIdleTimeAndSplitAtTheDollar) {
  const auto table = [](const std::string& section, const std::string&) -> std::string {
    if (section == "NODE_INDEX") return "wan node index <NODE_INDEX>";
    if (section == "NAILED_UP")
      return "wan node nailedup off$wan node ppp idletime <MAX_IDLE_TIME>";
    return "wan node save";
  };
  EXPECT_EQ(dialtrace::OnDemandLines(table),
            (std::vector<std::string>{"wan node index 1", "wan node nailedup off",
                                      "wan node ppp idletime 300", "wan node save"}));
}

// A plain provider host comes back unchanged. An empty one falls back silently. A value holding
// characters a host name lacks, such as "; ", also falls back, and leaves one log line that names
// the rejected value.
TEST(QueryHost, APlainProviderHostIsAskedAndAnyOtherGivesWayToTheFallback) {
  std::vector<std::string> log;
  const auto logged = [&log](const std::string& line) { log.push_back(line); };
  const auto fallback = [] { return std::string("search.example"); };
  EXPECT_EQ(dialtrace::QueryHost("ping.provider.example", fallback, logged),
            "ping.provider.example");
  EXPECT_EQ(dialtrace::QueryHost("", fallback, logged), "search.example");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dialtrace::QueryHost("host; reboot", fallback, logged), "search.example");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("host; reboot"), std::string::npos);
}

// The table echoes each key, so the expected lines are the keys themselves. The dummy VPI/VCI pair
// counts up per cleared node, not per node number: node 2 gets 240/65000 and node 5 gets
// 241/65001. A node whose reply holds the mark gets no lines. An empty reply counts as unmarked.
TEST(NodePass, ClearsOnlyANodeWithoutTheMarkAndCountsTheDummyValuesOn) {
  devicesetup::NodePass pass([](const char* key) { return std::string(key); }, "VPI/VCI");
  EXPECT_EQ(pass.ShowLines(3), (std::vector<std::string>{"ND_INDEX 3", "ND_DISP 3"}));
  EXPECT_TRUE(pass.ClearLines(1, "node 1 VPI/VCI 8/35").empty());
  EXPECT_EQ(pass.ClearLines(2, "node 2 empty"),
            (std::vector<std::string>{"ND_CLEAR", "ND_ISPNAME 2", "ND_VPI 240", "ND_VCI 65000",
                                      "ND_DISABLE", "ND_SAVE"}));
  EXPECT_EQ(pass.ClearLines(5, ""),
            (std::vector<std::string>{"ND_CLEAR", "ND_ISPNAME 5", "ND_VPI 241", "ND_VCI 65001",
                                      "ND_DISABLE", "ND_SAVE"}));
}

// An empty mark matches no reply, so even a node showing "VPI/VCI" gets all six clearing lines.
TEST(NodePass, WithoutAMarkEveryNodeIsCleared) {
  devicesetup::NodePass pass([](const char* key) { return std::string(key); }, "");
  EXPECT_EQ(pass.ClearLines(1, "node 1 VPI/VCI 8/35").size(), 6u);
}

struct RefusalCase {
  const char* reply;
  const char* line;
};

class RefusalLine : public ::testing::TestWithParam<RefusalCase> {};

// The result is the whole line that holds the marker, with the text before the marker kept.
// Surrounding spaces and '\r' are trimmed, and a reply without line breaks is its own line.
TEST_P(RefusalLine, IsTheTrimmedLineThatHoldsTheRefusal) {
  EXPECT_EQ(devicesetup::RefusalLine(GetParam().reply, "Invalid command"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusalLine,
    ::testing::Values(RefusalCase{"wan node x\r\n  Invalid command: x \r\nras> ",
                                  "Invalid command: x"},
                      RefusalCase{"Invalid command", "Invalid command"},
                      RefusalCase{"a\nb Invalid command\n", "b Invalid command"}));

// The router's own LAN: the network of the address the wizard reaches it at and of the LAN address
// the channels name, under the LAN mask (a /24 where that is no mask); a fixed WAN address inside
// either is refused by the set-up with the network named.
struct LanCase {
  const char* name;
  const char* reached;  // empty: no device yet
  const char* lanIp;
  const char* lanMask;
  const char* wanIp;
  std::optional<std::string> holding;
};

class RouterLan : public ::testing::TestWithParam<LanCase> {};

TEST_P(RouterLan, HoldsTheFixedWanAddressOrNot) {
  const LanCase& c = GetParam();
  TSetup state;
  TDev device;
  device.IP = c.reached;
  // Only a non-empty address sets a current device, so the cases with an empty address test the
  // channels' LAN alone.
  if (*c.reached) state.CurrentDevice = &device;
  state.LanIp = c.lanIp;
  state.LanMask = c.lanMask;
  const std::optional<devicesetup::LanNetwork> lan =
      devicesetup::LanHolding(c.wanIp, devicesetup::RouterLans(state));
  EXPECT_EQ(lan ? std::optional<std::string>(lan->Text()) : std::nullopt, c.holding);
  // A channel with a fixed WAN address, the one form FixedAddressRefused is asked about here.
  TPVC channel;
  channel.ID = "1";
  channel.WAN_IP_STATIC = "True";
  channel.WAN_IP = c.wanIp;
  channel.WAN_MASK = "255.255.255.0";
  const std::optional<std::string> refused =
      devicesetup::FixedAddressRefused(channel, devicesetup::RouterLans(state));
  // A refusal is expected exactly when LanHolding found a network, and its text must name that
  // network.
  EXPECT_EQ(refused.has_value(), c.holding.has_value()) << refused.value_or("");
  if (refused && c.holding) {
    EXPECT_NE(refused->find(*c.holding), std::string::npos) << *refused;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouterLan,
    ::testing::Values(LanCase{"TheRoutersOwnAddress", "192.168.1.1", "192.168.1.1", "255.255.255.0",
                              "192.168.1.1", "192.168.1.0/24"},
                      LanCase{"AHostOfTheLan", "192.168.1.1", "192.168.1.1", "255.255.255.0",
                              "192.168.1.77", "192.168.1.0/24"},
                      LanCase{"OutsideTheLan", "192.168.1.1", "192.168.1.1", "255.255.255.0",
                              "192.168.2.7", std::nullopt},
                      LanCase{"InsideAWiderLanMask", "192.168.1.1", "192.168.1.1", "255.255.0.0",
                              "192.168.2.7", "192.168.0.0/16"},
                      LanCase{"TheNetworkTheDeviceIsReachedIn", "192.168.10.1", "192.168.1.1",
                              "255.255.255.0", "192.168.10.20", "192.168.10.0/24"},
                      LanCase{"TheLanTheChannelsName", "", "10.1.1.1", "255.255.255.0", "10.1.1.9",
                              "10.1.1.0/24"},
                      LanCase{"NoMaskMeansA24", "", "10.1.1.1", "", "10.1.2.9", std::nullopt},
                      LanCase{"NoLanKnown", "", "", "", "192.168.1.1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each end kind has its own text: Unanswered names the count and the last line, Failed names the
// line that was resent, and Complete gives an empty string.
TEST(EndReason, NamesTheSilentOrRefusedLineAndNothingForAWholeList) {
  consolelines::SentLines sent;
  sent.failedLine = "wan node save";
  sent.end = consolelines::SentLines::End::Unanswered;
  EXPECT_EQ(devicesetup::EndReason(sent),
            "no answer to 3 commands in a row, the last wan node save");
  sent.end = consolelines::SentLines::End::Failed;
  EXPECT_EQ(devicesetup::EndReason(sent), "the line wan node save was not taken on its resend");
  sent.end = consolelines::SentLines::End::Complete;
  EXPECT_EQ(devicesetup::EndReason(sent), "");
}

// ---- The nailed-up write ----

struct NailedCase {
  const char* name;
  bool pppoa, rebootingModel, nailedUp;
  // The expected commands as section and key pairs, in the order they are written.
  std::vector<nailedup::CommandKey> commands;
};

// Lets googletest print a failing case by its name.
void PrintTo(const NailedCase& c, std::ostream* out) { *out << c.name; }

class NailedUpCommands : public ::testing::TestWithParam<NailedCase> {};

TEST_P(NailedUpCommands, DropTheSessionAndWriteTheNodeUnlessTheModelRebootsForPppoa) {
  const NailedCase& c = GetParam();
  EXPECT_EQ(nailedup::Commands(c.pppoa, c.rebootingModel, c.nailedUp), c.commands);
}

const nailedup::CommandKey kLogOff{"DIAG2", "SYS_LOG_OFF"};
const nailedup::CommandKey kIndex{"NODE_INDEX", "NODE_INDEX"};
const nailedup::CommandKey kSave{"NODE_SAVE", "NODE_SAVE"};

// The drop command follows the channel kind: POE_DROP for PPPoE, MPOA_DROP for PPPoA. NAILED_UP
// takes TRUE or FALSE from the flag, while a PPPoA channel on a rebooting model gets the log-off
// line alone.
INSTANTIATE_TEST_SUITE_P(
    Channels, NailedUpCommands,
    ::testing::Values(
        NailedCase{"PppoeNailedUp",
                   false,
                   false,
                   true,
                   {kLogOff, {"DIAG2", "POE_DROP"}, kIndex, {"NAILED_UP", "TRUE"}, kSave}},
        // The reboot concerns a PPPoA change only.
        NailedCase{"PppoeOnARebootingModel",
                   false,
                   true,
                   false,
                   {kLogOff, {"DIAG2", "POE_DROP"}, kIndex, {"NAILED_UP", "FALSE"}, kSave}},
        NailedCase{"PppoaOnDemand",
                   true,
                   false,
                   false,
                   {kLogOff, {"DIAG2", "MPOA_DROP"}, kIndex, {"NAILED_UP", "FALSE"}, kSave}},
        NailedCase{"PppoaOnARebootingModel", true, true, true, {kLogOff}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The WAN address poll ----

struct RoundsCase {
  const char* name;
  int channels, rounds;
  // The channel asked and the wait before it, in order.
  std::vector<std::pair<int, int>> asked;  // channel and the wait before it, in order
};

void PrintTo(const RoundsCase& c, std::ostream* out) { *out << c.name; }

class PollOrder : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(PollOrder, AskEveryChannelInTurnThenTheFirstOfTheRoundAfterTheLast) {
  const RoundsCase& c = GetParam();
  diag::ChannelRounds rounds(c.rounds);
  // The first ask is read before any Next call, so every list starts with channel 0 after the
  // round wait.
  std::vector<std::pair<int, int>> asked{{rounds.Channel(), rounds.WaitMs()}};
  while (rounds.Next(c.channels)) asked.emplace_back(rounds.Channel(), rounds.WaitMs());
  EXPECT_EQ(asked, c.asked);
  EXPECT_TRUE(rounds.Finished());
  // Once the poll has finished, Next keeps returning false.
  EXPECT_FALSE(rounds.Next(c.channels));
}

constexpr int kRound = diag::ChannelRounds::kRoundWaitMs;
constexpr int kChannel = diag::ChannelRounds::kChannelWaitMs;

// Two channels over two rounds give the first ask plus 2 × 2 = 5 asks. Channel 0 always comes
// after kRound, and every later channel after kChannel. With zero rounds only the first ask is
// left.
INSTANTIATE_TEST_SUITE_P(
    Lists, PollOrder,
    ::testing::Values(
        RoundsCase{"TwoChannelsTwoRounds",
                   2,
                   2,
                   {{0, kRound}, {1, kChannel}, {0, kRound}, {1, kChannel}, {0, kRound}}},
        RoundsCase{"OneChannel", 1, 3, {{0, kRound}, {0, kRound}, {0, kRound}, {0, kRound}}},
        // An empty channel list still asks channel 0, round after round.
        RoundsCase{"NoChannels", 0, 1, {{0, kRound}, {0, kRound}}},
        RoundsCase{"NoRoundAfterTheFirstAsk", 3, 0, {{0, kRound}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finish ends the poll in the middle of a round, and no further ask follows.
TEST(PollEnd, AFinishedPollAsksNoMore) {
  diag::ChannelRounds rounds;
  ASSERT_TRUE(rounds.Next(2));
  rounds.Finish();
  EXPECT_TRUE(rounds.Finished());
  EXPECT_FALSE(rounds.Next(2));
}

// Ten rounds over three channels, plus the first ask, make 31 asks.
TEST(PollEnd, TenRoundsByDefault) {
  diag::ChannelRounds rounds;
  int asked = 1;
  while (rounds.Next(3)) ++asked;
  EXPECT_EQ(asked, 10 * 3 + 1);
}

// ---- Routed channels ----

struct RoutedCase {
  const char* name;
  // Each channel's mode and whether it counts as routed.
  std::vector<std::pair<const char*, bool>> channels;  // each channel's mode and whether routed
  bool anyRouted;
};

void PrintTo(const RoutedCase& c, std::ostream* out) { *out << c.name; }

class RoutedChannels : public ::testing::TestWithParam<RoutedCase> {};

TEST_P(RoutedChannels, AreThoseWhoseModeIsRoutingInAnyCase) {
  const RoutedCase& c = GetParam();
  std::vector<std::unique_ptr<TPVC>> channels;
  for (const auto& [mode, routed] : c.channels) {
    channels.push_back(std::make_unique<TPVC>());
    channels.back()->MODE = mode;
    EXPECT_EQ(diag::IsRoutedChannel(*channels.back()), routed) << mode;
  }
  // AnyRoutedChannel is true when at least one channel is routed, and false for an empty list.
  EXPECT_EQ(diag::AnyRoutedChannel(channels), c.anyRouted);
}

// The match ignores case but not extra characters: "Routing2" and " routing" with its leading
// space are not routed, so the mode is not trimmed first.
INSTANTIATE_TEST_SUITE_P(
    Lists, RoutedChannels,
    ::testing::Values(
        RoutedCase{"NoChannels", {}, false},
        RoutedCase{"BridgesOnly", {{"Bridge", false}, {"BRIDGE", false}}, false},
        RoutedCase{"ARoutedChannelAfterABridge", {{"Bridge", false}, {"Routing", true}}, true},
        RoutedCase{"AnyCase", {{"ROUTING", true}, {"routing", true}}, true},
        // Only the whole word counts: a mode that merely holds it is no routed one.
        RoutedCase{"ModeHoldingTheWord", {{"Routing2", false}, {" routing", false}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
