// The Wi-Fi channel chooser, over a table of scans.

#include "Ordana/device/store/TBestChannel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// networks holds (channel, level) pairs from one scan.
struct Scan {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> networks;
  int32_t expected;  // 0: the choice fails
};

class BestChannelScans : public ::testing::TestWithParam<Scan> {};

// A range_error from Choose counts as 0, the table's mark for a refused scan.
TEST_P(BestChannelScans, PicksTheQuietestChannel) {
  int32_t result = 0;
  try {
    result = TBestChannel::Choose(GetParam().networks);
  } catch (const std::range_error&) {
    result = 0;
  }
  EXPECT_EQ(result, GetParam().expected);
}

// One network of the given level on each of channels 1 to 11.
std::vector<std::pair<int32_t, int32_t>> EveryChannel(int32_t level) {
  std::vector<std::pair<int32_t, int32_t>> all;
  for (int32_t c = 1; c <= 11; ++c) all.emplace_back(c, level);
  return all;
}

// Levels on one channel add up, so {3,10}+{3,20} chooses like a single {3,30}. Channels 0 and 15
// throw, while -1 is dropped and leaves the empty-scan choice of 1. A network on 13 adds load but
// 14 is never a result.
INSTANTIATE_TEST_SUITE_P(
    Table, BestChannelScans,
    ::testing::Values(
        Scan{"None", {}, 1}, Scan{"OneOnSix", {{6, 100}}, 1},
        Scan{"EveryChannelFull", EveryChannel(5000), 6},
        Scan{"SplitLevelsMerge", {{3, 10}, {3, 20}}, 7}, Scan{"OneNetworkOfTheSum", {{3, 30}}, 7},
        Scan{"ChannelZeroFails", {{0, 10}}, 0}, Scan{"MinusOneDropped", {{-1, 10}}, 1},
        Scan{"FifteenFails", {{15, 10}}, 0},
        Scan{"ThirteenNeverPicksFourteen",
             {{1, 4000},
              {2, 4000},
              {3, 4000},
              {4, 4000},
              {5, 4000},
              {6, 4000},
              {7, 4000},
              {8, 4000},
              {9, 4000},
              {10, 4000},
              {13, 100}},
             11},
        // Two strong networks on 1 whose levels sum past 32 bits: 1 is busy, not free.
        Scan{"SumsPast32Bits", {{1, INT_MAX}, {1, INT_MAX}, {6, 10}}, 10},
        // dBm levels: -30 is a strong neighbour, -90 a faint one; the strong one's channel is
        // avoided.
        Scan{"NegativeDbm", {{1, -30}, {11, -90}, {6, -40}}, 9},
        Scan{"BusyLowChannels", {{1, 300}, {2, 300}, {3, 300}}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A level of 100 on channel 6 loads 6 with 100, 5 with 90, 8 with 0.3, 3 with 0.1 and 2 with
// nothing, leaving 1 the quietest.
TEST(BestChannel, LoadsNeighboursWithTheirShares) {
  TBestChannel chooser;
  chooser.Add(6, 100);
  EXPECT_EQ(chooser.BestChannel(), 1);
  EXPECT_DOUBLE_EQ(chooser.ChannelLoad[6], 100);
  EXPECT_DOUBLE_EQ(chooser.ChannelLoad[5], 90);
  EXPECT_DOUBLE_EQ(chooser.ChannelLoad[8], 0.3);
  EXPECT_DOUBLE_EQ(chooser.ChannelLoad[3], 0.1);
  EXPECT_DOUBLE_EQ(chooser.ChannelLoad[2], 0);
}

}  // namespace
