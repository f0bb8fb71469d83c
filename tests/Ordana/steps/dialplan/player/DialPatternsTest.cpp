// A rule as the player's expressions: the whole-number expression, the expression for a number
// that may still grow into one, the digits the gateway drops, and the number it dials.
#include "Ordana/steps/dialplan/DialPatterns.h"

#include <gtest/gtest.h>

#include "Platform/regexpr/TRegExpr.h"

using namespace dialplan;

namespace {

TEST(DialPatterns, PatternWritesTheRuleAsAWholeNumberExpression) {
  const struct {
    const char* rule;
    const char* pattern;
  } cases[] = {
      {"8xxxxxxxxxx", R"(^8[0-9]{10}$\b)"},
      {"810x.", R"(^810[0-9]{0,}$\b)"},
      {"#0[1-9]S0", R"(^\x230[1-9]$\b)"},
      {"#10S0", R"(^\x2310$\b)"},
      {"<8>10x.", R"(^810[0-9]{0,}$\b)"},
      {"<8, 1> xx", R"(^81[0-9]{2}$\b)"},
      {"[2-9]xxxxxx", R"(^[2-9][0-9]{6}$\b)"},
      {"8xx.xx", R"(^8[0-9]{3,}$\b)"},  // a "." anywhere opens the run
      {"8xx9xx", R"(^89[0-9]{4}$\b)"},  // the runs become one, where the last one began
      {"0[1-4]", R"(^0[1-4]$\b)"},
      {"8.", R"(^8.$\b)"},  // without "x" the "." stays
      // A final "#" or "*" is no word character: "\b" after it could never match.
      {"*21#", R"(^\*21\x23$)"},
      {"#31*", R"(^\x2331\*$)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pattern(c.rule), c.pattern) << c.rule;
}

TEST(DialPatterns, PrefixPatternTakesEveryBeginningOfThePattern) {
  const struct {
    const char* pattern;
    const char* prefix;
  } cases[] = {
      {R"(^8[0-9]{10}$\b)", R"(^8$|^8[0-9]{0,10}$\b)"},
      {R"(^\x230[1-9]$\b)", R"(^\x23$|^\x230$|^\x230[1-9]$\b)"},
      {R"(^810[0-9]{0,}$\b)", R"(^8$|^81$|^810$|^810[0-9]{0,}$\b)"},
      {R"(^[2-9][0-9]{6}$\b)", R"(^[2-9]$|^[2-9][0-9]{0,6}$\b)"},
      {R"(^8[0-9]{3,}$\b)", R"(^8$|^8[0-9]{0,}$\b)"},
      {R"(^\*21\x23$)", R"(^\*$|^\*2$|^\*21$|^\*21\x23$)"},
      {R"(^8.$\b)", R"(^8$\b)"},  // what the player cannot read is left out
      {R"(^$\b)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrefixPattern(c.pattern), c.prefix) << c.pattern;
}

// The expressions as the player uses them: a whole match, or a number that may still grow.
TEST(DialPatterns, TheExpressionsTakeTheNumbersTheRuleMeans) {
  const struct {
    const char* rule;
    const char* number;
    bool whole;
    bool beginning;
  } cases[] = {
      {"8xxxxxxxxxx", "84951234567", true, true},
      {"8xxxxxxxxxx", "8495123456", false, true},
      {"8xxxxxxxxxx", "849512345678", false, false},
      {"8xxxxxxxxxx", "9", false, false},
      {"810x.", "810", true, true},
      {"810x.", "8104412345678", true, true},
      {"810x.", "81", false, true},
      {"#10S0", "#10", true, true},
      {"#10S0", "#", false, true},
      {"#0[1-9]S0", "#00", false, false},
      {"*21#", "*21#", true, true},
      {"*21#", "*2", false, true},
      {"<8>10x.", "8101", true, true},
  };
  for (const auto& c : cases) {
    const std::string pattern = Pattern(c.rule);
    platform::regexpr::TRegExpr whole(pattern), beginning(PrefixPattern(pattern));
    EXPECT_EQ(whole.Exec(c.number), c.whole) << c.rule << " / " << c.number;
    EXPECT_EQ(beginning.Exec(c.number), c.beginning) << c.rule << " / " << c.number;
  }
}

TEST(DialPatterns, StripCountCountsTheMarkedDigits) {
  const struct {
    const char* rule;
    int32_t count;
  } cases[] = {{"<8>10x.", 1}, {"<8, 1> xx", 2}, {"<810>x.", 3}, {"8xxx", 0},
               {">8<x", 0},    {"<>1x", 0},      {"<8x", 0},     {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(StripCount(c.rule), c.count) << c.rule;
}

TEST(DialPatterns, TheDialledNumberDropsTheMarkedDigitsAfterTheSubstitution) {
  EXPECT_EQ(DialledNumber("8101234", 1, "w00 1"), "001101234");
  EXPECT_EQ(DialledNumber("84951234567", 0, ""), "84951234567");
  EXPECT_EQ(DialledNumber("81", 3, "w"), "") << "more marked than typed";
  EXPECT_EQ(DialledNumber("#10", 0, ""), "#10");
}

}  // namespace
