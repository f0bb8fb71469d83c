// Reading labelled values and markers out of console replies: where a value ends, what a label
// on the reply's unfinished last line gives, and that a missing or empty value never overwrites
// what a field already holds.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Ordana/steps/base/ReplyText.h"

namespace {

using replytext::LineEnd;

struct ValueCase {
  const char* reply;
  LineEnd lineEnd;
  std::optional<std::string> value;
};

class ValueAfterLabel : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueAfterLabel, RunsToTheLineEndTrimmed) {
  EXPECT_EQ(replytext::ValueAfter(GetParam().reply, "Rate:", GetParam().lineEnd), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ValueAfterLabel,
    ::testing::Values(ValueCase{"a\r\nRate:  12 \r\nb", LineEnd::Required, "12"},
                      ValueCase{"Rate: 24000\nnext: 1\r\n", LineEnd::Required, "24000"},
                      // The first label counts, not a later one.
                      ValueCase{"Rate: 1\rRate: 2\r", LineEnd::Optional, "1"},
                      ValueCase{"prompt> Rate: 7", LineEnd::Optional, "7"},
                      ValueCase{"prompt> Rate: 7", LineEnd::Required, ""},
                      ValueCase{"no label here\r\n", LineEnd::Optional, std::nullopt}));

TEST(TakeValue, AMissingOrEmptyValueLeavesTheField) {
  std::string field = "V1";
  EXPECT_FALSE(replytext::TakeValue("Rate:   \r\n", "Rate:", LineEnd::Required, field));
  EXPECT_FALSE(replytext::TakeValue("Speed: 3\r\n", "Rate:", LineEnd::Required, field));
  EXPECT_FALSE(replytext::TakeValue("Rate: 3", "Rate:", LineEnd::Required, field));
  EXPECT_FALSE(replytext::TakeValue("Rate: 3\r\n", "", LineEnd::Required, field));
  EXPECT_EQ(field, "V1");
  EXPECT_TRUE(replytext::TakeValue("Rate: 3\r\n", "Rate:", LineEnd::Required, field));
  EXPECT_EQ(field, "3");
}

TEST(Holds, AnEmptyMarkerIsNeverFound) {
  EXPECT_TRUE(replytext::Holds("WAN link: down", "down"));
  EXPECT_FALSE(replytext::Holds("WAN link: up", "down"));
  EXPECT_FALSE(replytext::Holds("WAN link: up", ""));
}

}  // namespace
