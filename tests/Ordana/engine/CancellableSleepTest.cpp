/*
 * Checks that CancellableSleep waits in 100 ms slices with one event pump per slice, and returns
 * false once the setup's cancel flag is set, before or during the wait. Each case uses a fresh
 * EngineFixture, whose clock and pump record what was slept and pumped.
 */
#include "Ordana/engine/CancellableSleep.h"

#include "tests/Ordana/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts overlapping hits too, since each search restarts one character past the last one.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

TEST(CancellableSleep, WaitsWholeSlices) {
  const struct {
    int requested, slept;
  } cases[] = {{0, 0}, {-5, 0}, {50, 100}, {100, 100}, {250, 300}, {1000, 1000}};
  // Requests round up to whole slices: 250 takes three, so 300 ms slept and three pumps. Zero or
  // negative requests sleep nothing and return true.
  for (const auto& c : cases) {
    EngineFixture env;
    env.MakeSetup().CancelRequested = c.requested <= 0;  // the flag is not looked at for no time
    EXPECT_TRUE(CancellableSleep(c.requested)) << c.requested;
    EXPECT_EQ(env.clock.slept, c.slept) << c.requested;
    EXPECT_EQ(env.pump.pumps, c.slept / 100) << c.requested;
  }
}

TEST(CancellableSleep, FlagAlreadySetEndsAtOnceAndLogsOnce) {
  EngineFixture env;
  env.MakeSetup().CancelRequested = true;
  EXPECT_FALSE(CancellableSleep(1000));
  EXPECT_EQ(env.clock.slept, 0);
  EXPECT_EQ(Count(ReadText(env.program.Path() / "LOG.TXT"), "[018] Current operation canceled."),
            1u);
  EXPECT_TRUE(env.state->CancelRequested);  // left for the step to clear
}

TEST(CancellableSleep, CancelDuringTheWaitEndsAfterThatSlice) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  // A cancel set during the second pump ends the wait after that slice, at 200 ms.
  env.pump.onPump = [&](int pumps) {
    if (pumps == 2) s.CancelRequested = true;  // a click handled while pumping
  };
  EXPECT_FALSE(CancellableSleep(1000));
  EXPECT_EQ(env.pump.pumps, 2);
  EXPECT_EQ(env.clock.slept, 200);
}

}  // namespace
