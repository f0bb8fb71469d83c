// Which pings from the PC end the WAN check, by the state the WAN protocol settled on.

#include <gtest/gtest.h>

#include "Ordana/steps/wancheck/PcPingPlan.h"

namespace {

struct PlanCase {
  int state;
  bool pinged;
  int boundMs, firstWaitMs, waitMs;
  bool reported;
  const char* failure;
};

class PingsAfter : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PingsAfter, ASettledStateAsksItsPingsOrNamesTheOutcomeItself) {
  const PlanCase& c = GetParam();
  const std::optional<wancheck::PcPings> pings = wancheck::PingsAfter(c.state);
  ASSERT_EQ(pings.has_value(), c.pinged) << "state " << c.state;
  if (!pings) return;
  EXPECT_EQ(pings->boundMs, c.boundMs);
  EXPECT_EQ(pings->firstWaitMs, c.firstWaitMs);
  EXPECT_EQ(pings->waitMs, c.waitMs);
  EXPECT_EQ(pings->reported, c.reported);
  EXPECT_EQ(pings->failure, c.failure);
}

INSTANTIATE_TEST_SUITE_P(States, PingsAfter,
                         ::testing::Values(
                             // Connected: the full check, reported, PING_ERROR_ on failure.
                             PlanCase{1, true, 120000, 10000, 10000, true, "PING_ERROR_"},
                             // No connection yet: the short check, unreported, STATUS_0 on failure.
                             PlanCase{0, true, 60000, 3000, 8000, false, "STATUS_0"},
                             PlanCase{2, true, 60000, 3000, 8000, false, "STATUS_0"},
                             // The state itself is the outcome.
                             PlanCase{3, false, 0, 0, 0, false, ""},
                             PlanCase{4, false, 0, 0, 0, false, ""},
                             PlanCase{5, false, 0, 0, 0, false, ""}));

TEST(FullPings, AreTheChecksOfAConnectedRouter) {
  const wancheck::PcPings full = wancheck::FullPings();
  const std::optional<wancheck::PcPings> connected = wancheck::PingsAfter(1);
  ASSERT_TRUE(connected);
  EXPECT_EQ(full.boundMs, connected->boundMs);
  EXPECT_EQ(full.failure, connected->failure);
  EXPECT_TRUE(full.reported);
}

}  // namespace
