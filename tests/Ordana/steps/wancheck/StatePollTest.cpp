// The two-phase poll of the WAN check of the Ethernet routers: replies of a table, the clock moved
// on by every wait asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/steps/shared/InternetCheck.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

constexpr int kBoundMs = 150000;
constexpr int kWaitMs = 15000;

internetcheck::StateMarkers Markers() {
  internetcheck::StateMarkers markers;
  for (int s = 0; s < internetcheck::kStateCount; ++s)
    markers[static_cast<std::size_t>(s)] = "STATE" + std::to_string(s);
  return markers;
}

struct PollCase {
  const char* name;
  std::vector<std::string> replies;  // the last one repeats
  std::vector<int> history;
  std::size_t queries;
};

class UntilSettled : public ::testing::TestWithParam<PollCase> {};

TEST_P(UntilSettled, RecordsTheStatesAfterTheSetUpPhase) {
  RecordingWaits waits;
  std::size_t queries = 0;
  const auto query = [&] {
    const auto& replies = GetParam().replies;
    return replies[std::min(queries++, replies.size() - 1)];
  };
  std::vector<int> history;
  EXPECT_TRUE(internetcheck::PollUntilSettled(
      waits, kBoundMs, kWaitMs, Markers(), query, [&](int ms) { return waits.Wait(ms); }, history));
  EXPECT_EQ(history, GetParam().history);
  EXPECT_EQ(queries, GetParam().queries);
  for (int ms : waits.asked) EXPECT_EQ(ms, kWaitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UntilSettled,
    ::testing::Values(
        // A working link at once: one query, one entry.
        PollCase{"ConnectedAtOnce", {"STATE1"}, {1}, 1},
        // The set-up phase is not recorded; its end is.
        PollCase{"SetUpThenConnected", {"STATE5", "STATE5", "STATE1"}, {1}, 3},
        PollCase{"SetUpThenRefusedThenConnected",
                 {"STATE5", "STATE3", "STATE2", "STATE1"},
                 {3, 2, 1},
                 4},
        // A reply without a marker counts as 0 and is asked again.
        PollCase{"NoMarkerThenConnected", {"Invalid", "STATE1"}, {0, 1}, 2},
        // STATE5 after the set-up phase ends the poll.
        PollCase{"BackToSetUp", {"STATE3", "STATE5"}, {3, 5}, 2},
        // Undecided to the bound: 150 s of 15 s waits, the first query before any wait.
        PollCase{"UndecidedToTheBound", {"STATE3"}, std::vector<int>(11, 3), 11},
        // A set-up phase that never ends leaves one entry, 5, at the bound.
        PollCase{"SetUpToTheBound", {"STATE5"}, {5}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop during a wait ends the poll: nothing more is asked.
TEST(UntilSettled, AStopEndsThePollAtItsWait) {
  RecordingWaits waits;
  int queries = 0;
  std::vector<int> history;
  EXPECT_FALSE(internetcheck::PollUntilSettled(
      waits, kBoundMs, kWaitMs, Markers(), [&] { return ++queries, std::string("STATE5"); },
      [](int) { return false; }, history));
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(history.empty());
}

}  // namespace
