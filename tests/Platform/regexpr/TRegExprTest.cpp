// The regular expression search over std::regex, match after match, with the places of the
// matches and their groups.
#include "Platform/regexpr/TRegExpr.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using platform::regexpr::BadExpression;
using platform::regexpr::TRegExpr;

namespace {

// Anchored at both ends, so the whole input must be six colon-joined pairs of hex digits; a
// missing digit, a 'g', or a trailing colon each yields no match.
constexpr const char* kMac =
    "^[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]"
    ":[0-9a-fA-F][0-9a-fA-F]:[0-9a-fA-F][0-9a-fA-F]$";

// One search run: the expression, the input, and each match expected from Exec and then ExecNext,
// as its place in the input and its text.
struct SearchCase {
  const char* name;
  const char* expression;
  const char* input;
  std::vector<std::pair<std::ptrdiff_t, std::string>> matches;  // place and text, in order
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class Search : public ::testing::TestWithParam<SearchCase> {};

// Calls Exec once and then ExecNext while a match is reported; the cap of 20 ends a search that
// keeps matching. Afterwards the object must report no match, place -1, and keep failing.
TEST_P(Search, FindsEveryMatchInOrderWithItsPlace) {
  const SearchCase& c = GetParam();
  TRegExpr expression(c.expression);
  std::vector<std::pair<std::ptrdiff_t, std::string>> found;
  for (bool more = expression.Exec(c.input); more && found.size() < 20;
       more = expression.ExecNext()) {
    EXPECT_EQ(expression.MatchLen(), expression.Match().size());
    found.emplace_back(expression.MatchPos(), expression.Match());
  }
  EXPECT_EQ(found, c.matches);
  EXPECT_FALSE(expression.Matched()) << "the search ended";
  EXPECT_EQ(expression.MatchPos(), -1);
  EXPECT_FALSE(expression.ExecNext()) << "and stays ended";
}

// For AtLeastAndUpTo, the lone 8 at place 6 has no two digits after it, and 9 takes at most one
// more digit, giving "95" at 8. For EmptyMatches, x* matches empty at 0, 1 and 2, the end of "ab".
INSTANTIATE_TEST_SUITE_P(
    Expressions, Search,
    ::testing::Values(SearchCase{"MacText", kMac, "00:1a:2B:3c:4D:5e", {{0, "00:1a:2B:3c:4D:5e"}}},
                      SearchCase{"MacElevenDigits", kMac, "00:1a:2B:3c:4D:5", {}},
                      SearchCase{"MacWithANonHexDigit", kMac, "00:1a:2B:3c:4D:5g", {}},
                      SearchCase{"MacWithMore", kMac, "00:1a:2B:3c:4D:5e:", {}},
                      SearchCase{"Digits", "[0-9]+", "a12b345", {{1, "12"}, {4, "345"}}},
                      SearchCase{
                          "CountedRepetition", "[0-9]{3}", "12345678", {{0, "123"}, {3, "456"}}},
                      SearchCase{"AtLeastAndUpTo",
                                 "8[0-9]{2,}|9[0-9]{0,1}",
                                 "9 812 8 95",
                                 {{0, "9"}, {2, "812"}, {8, "95"}}},
                      // A search that goes on leaves the start of the input behind.
                      SearchCase{"AnchorOnlyAtTheStart", "^a", "aaa", {{0, "a"}}},
                      SearchCase{"EndAnchor", "[0-9]$", "1 2 3", {{4, "3"}}},
                      SearchCase{"WordBoundaries", "\\b12", "12 312 12", {{0, "12"}, {7, "12"}}},
                      // The search after a match still sees the character before it.
                      SearchCase{"BoundaryAfterAMatch", "\\b1", "11 1", {{0, "1"}, {3, "1"}}},
                      SearchCase{"HexEscapeAndStar", "\\x23\\*", "*#*1#*", {{1, "#*"}, {4, "#*"}}},
                      // An empty match moves the search on by one character, so the search ends.
                      SearchCase{"EmptyMatches", "x*", "ab", {{0, ""}, {1, ""}, {2, ""}}},
                      SearchCase{"Nothing", "z", "abc", {}},
                      SearchCase{"EmptyInput", "^$", "", {{0, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// In "tel 812-555, 9-x1" the first match starts at 4 with group 2 unused, so that group has place
// -1 and empty text. The next match, "9-x1", starts at 13. Exec with no argument searches the last
// input again from its start.
TEST(TRegExpr, GroupsGiveTheirPlacesAndAnAbsentGroupNone) {
  TRegExpr expression("(\\d+)-(x)?(\\d+)");
  ASSERT_TRUE(expression.Exec("tel 812-555, 9-x1"));
  EXPECT_EQ(expression.GroupCount(), 3u);
  EXPECT_EQ(expression.Match(1), "812");
  EXPECT_EQ(expression.MatchPos(1), 4);
  EXPECT_EQ(expression.MatchPos(2), -1) << "the optional group took no part";
  EXPECT_EQ(expression.Match(2), "");
  EXPECT_EQ(expression.Match(3), "555");
  EXPECT_EQ(expression.MatchPos(4), -1) << "no such group";
  ASSERT_TRUE(expression.ExecNext());
  EXPECT_EQ(expression.Match(), "9-x1");
  EXPECT_EQ(expression.MatchPos(), 13);
  EXPECT_EQ(expression.Match(2), "x");
  // The same input searched again from its start.
  ASSERT_TRUE(expression.Exec());
  EXPECT_EQ(expression.MatchPos(), 4);
}

// Each malformed pattern throws BadExpression with the pattern in its message, and the earlier
// expression stays in use.
TEST(TRegExpr, ABadExpressionIsRefusedAndTheOldOneKept) {
  TRegExpr expression("[0-9]");
  for (const char* bad : {"[0-9", "(a", "a{2,1}", "*a"}) {
    try {
      expression.SetExpression(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const BadExpression& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(expression.Expression(), "[0-9]");
  EXPECT_TRUE(expression.Exec("a1"));
  EXPECT_THROW(TRegExpr("(("), BadExpression);
}

TEST(TRegExpr, WithoutAnExpressionNothingMatches) {
  TRegExpr none;
  EXPECT_FALSE(none.Exec("anything"));
  EXPECT_FALSE(none.ExecNext());
  EXPECT_EQ(none.Match(), "");
}

}  // namespace
