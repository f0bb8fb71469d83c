#include "Platform/win/TimeScale.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

using platform::win::TimeScale;

// Only a number above 0 and at most 1 shortens anything; every other text leaves the waits as
// written.
TEST(TimeScale, ReadsItsFactorFromTheSettingsFile) {
  const struct {
    const char* file;  // nullptr: no file
    double factor;
  } cases[] = {
      {nullptr, 1},
      {"", 1},
      {"[Maker]\r\nExtraMacPrefixes=02:52:4C\r\n", 1},
      {"[Timing]\r\nTimeScale=0.01\r\n", 0.01},
      {"[timing]\ntimescale = 0.5\n", 0.5},
      {"[Timing]\nTimeScale=1\n", 1},
      {"[Timing]\nTimeScale=0\n", 1},
      {"[Timing]\nTimeScale=-0.5\n", 1},
      {"[Timing]\nTimeScale=2\n", 1},
      {"[Timing]\nTimeScale=0,01\n", 1},
      {"[Timing]\nTimeScale=0.01x\n", 1},
      {"[Timing]\nTimeScale=fast\n", 1},
      {"[Timing]\nTimeScale=nan\n", 1},
      {"[Timing]\nTimeScale=\n", 1},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.file) WriteText(folder / "Server.ini", c.file);
    const TimeScale scale = TimeScale::Load(folder / "Server.ini");
    EXPECT_DOUBLE_EQ(scale.Factor(), c.factor) << (c.file ? c.file : "(no file)");
    EXPECT_EQ(scale.Shortened(), c.factor < 1) << (c.file ? c.file : "(no file)");
  }
}

TEST(TimeScale, PausesAndWindowsShrinkByTheFactorAndNothingElseChanges) {
  const struct {
    double factor;
    std::uint32_t ms, pause, window;
  } cases[] = {
      {1, 0, 0, 0},
      {1, 1, 1, 1},
      {1, 500, 500, 500},
      {1, 4000, 4000, 4000},
      {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {0.01, 0, 0, 0},
      {0.01, 1, 1, 1},      // a pause that was there stays; a window no longer than it was
      {0.01, 30, 1, 30},    // rounded, at least 1 ms; a short window keeps its length
      {0.01, 300, 3, 200},  // the window keeps the time a loaded machine needs to deliver
      {0.01, 1000, 10, 200},
      {0.01, 3003, 30, 200},
      {0.01, 100000, 1000, 1000},
      {0.5, 1000, 500, 500},
      {0.5, 300, 150, 200},
  };
  for (const auto& c : cases) {
    const TimeScale scale(c.factor);
    EXPECT_EQ(scale.Pause(c.ms), c.pause) << c.factor << " x " << c.ms;
    EXPECT_EQ(scale.Window(c.ms), c.window) << c.factor << " x " << c.ms;
  }
}
