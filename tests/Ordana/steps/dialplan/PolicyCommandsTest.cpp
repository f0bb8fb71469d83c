// The lines that write the gateway's outgoing-call policies: the slot layout for no rules, a few,
// exactly the twenty slots and one more than fit, the lines of one slot, the reduced form of the
// R-5301V-Q1 and the values that cannot go into a console line.
#include "Ordana/device/store/TComList.h"
#include "Ordana/steps/dialplan/PolicyCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace policy_commands_test {

using dialplan::PolicyCommands;

constexpr const char* kGateway = "R-5301VL-Q1";

TRuleRec Rule(const std::string& text, uint8_t primary, const std::string& primarySubst,
              uint8_t second, const std::string& secondSubst, uint8_t kind = kRuleLocal) {
  TRuleRec rule;
  rule.Rule = text;
  rule.Pr_route = primary;
  rule.Pr_subst = primarySubst;
  rule.Sec_route = second;
  rule.Sec_subst = secondSubst;
  rule.Rtype = kind;
  return rule;
}

std::vector<TRuleRec> Rules(int count) {
  std::vector<TRuleRec> rules;
  for (int k = 1; k <= count; ++k)
    rules.push_back(Rule("8" + std::to_string(k) + "x", kRoutePstn, "", kRouteSip, "7"));
  return rules;
}

// The slot of each "index" line, in order.
std::vector<int> SlotOrder(const std::vector<std::string>& lines) {
  const std::string index = "voice config outcallpolicy index ";
  std::vector<int> order;
  for (const std::string& line : lines)
    if (line.rfind(index, 0) == 0) order.push_back(std::stoi(line.substr(index.size())));
  return order;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> range;
  for (int slot = first; slot <= last; ++slot) range.push_back(slot);
  return range;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct LayoutCase {
  const char* name;
  int rules;
  std::vector<int> written;       // the slots in the order they are written
  std::vector<int> activeSlots;   // those that get a rule
  std::vector<std::string> left;  // the rules not written
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class PolicyLayout : public ::testing::TestWithParam<LayoutCase> {};

// The rules go to the top of slots 1 to 20 in list order; every other slot of the 28 is emptied
// afterwards, and no slot below 1 is ever named.
TEST_P(PolicyLayout, RulesArePackedAtTheTopOfTheTwentySlots) {
  const LayoutCase& c = GetParam();
  const dialplan::PolicyWrite write = PolicyCommands(Rules(c.rules), kGateway, 2);
  const std::vector<std::string> head = {
      "voice config pstn index 1", "voice config pstn dialtype 1 tone", "voice config pstn save 1",
      "voice config outcallpolicy free"};
  ASSERT_EQ(write.lines.size(), 4u + 8u * 28u);
  EXPECT_EQ(std::vector<std::string>(write.lines.begin(), write.lines.begin() + 4), head);
  EXPECT_EQ(SlotOrder(write.lines), c.written);
  std::vector<int> active;
  for (int slot = 1; slot <= 28; ++slot)
    for (const std::string& line : write.lines)
      if (line == "voice config outcallpolicy active " + std::to_string(slot) + " 1")
        active.push_back(slot);
  EXPECT_EQ(active, c.activeSlots);
  EXPECT_EQ(write.notWritten, c.left);
  // The first rule in list order takes the lowest slot written.
  if (c.rules > 0) {
    EXPECT_EQ(write.lines[4 + 2], "voice config outcallpolicy candidatenum " +
                                      std::to_string(c.activeSlots.front()) + " 81x");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PolicyLayout,
    ::testing::Values(LayoutCase{"None", 0, Joined(Range(1, 20), Range(21, 28)), {}, {}},
                      LayoutCase{"Three",
                                 3,
                                 Joined(Joined(Range(18, 20), Range(1, 17)), Range(21, 28)),
                                 Range(18, 20),
                                 {}},
                      LayoutCase{"Twenty", 20, Range(1, 28), Range(1, 20), {}},
                      LayoutCase{"TwentyOne", 21, Range(1, 28), Range(1, 20), {"821x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One rule's eight lines and an emptied slot's, with empty substitutions sent as "".
TEST(PolicyCommands, ASlotIsEightLinesWithEmptyValuesAsTwoQuotes) {
  const auto lines =
      PolicyCommands({Rule("8xxxxxxxxxx", kRoutePstn, "w", kRouteSip, "")}, kGateway, 0).lines;
  EXPECT_EQ(lines[1], "voice config pstn dialtype 1 auto");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 20),
            (std::vector<std::string>{
                "voice config outcallpolicy index 20",
                "voice config outcallpolicy active 20 1",
                "voice config outcallpolicy candidatenum 20 8xxxxxxxxxx",
                "voice config outcallpolicy primaryroute 20 1",
                "voice config outcallpolicy primarysubsti 20 w",
                "voice config outcallpolicy secondroute 20 2",
                "voice config outcallpolicy secondsubsti 20 \"\"",
                "voice config outcallpolicy save 20",
                "voice config outcallpolicy index 1",
                "voice config outcallpolicy active 1 0",
                "voice config outcallpolicy candidatenum 1 \"\"",
                "voice config outcallpolicy primaryroute 1 0",
                "voice config outcallpolicy primarysubsti 1 \"\"",
                "voice config outcallpolicy secondroute 1 0",
                "voice config outcallpolicy secondsubsti 1 \"\"",
                "voice config outcallpolicy save 1",
            }));
}

TEST(PolicyCommands, TheDiallingTypeWord) {
  for (const auto& [type, line] :
       std::vector<std::pair<uint8_t, std::string>>{{0, "voice config pstn dialtype 1 auto"},
                                                    {1, "voice config pstn dialtype 1 pulse"},
                                                    {2, "voice config pstn dialtype 1 tone"},
                                                    {7, "voice config pstn dialtype 1 "}})
    EXPECT_EQ(PolicyCommands({}, kGateway, type).lines[1], line) << int(type);
}

// Switched-off rules and the dial-rule player's never take a slot.
TEST(PolicyCommands, OnlyTheFilesKindsCount) {
  std::vector<TRuleRec> rules;
  for (uint8_t kind : {kRuleConst, kRuleLocal, kRuleLong, kRuleOff, kRulePlayer, kRuleLocalShorter,
                       kRuleLocalNotShorter})
    rules.push_back(Rule("kind" + std::to_string(kind), kRoutePstn, "", kRouteDrop, "", kind));
  std::vector<std::string> numbers;
  for (const std::string& line : PolicyCommands(rules, kGateway, 2).lines)
    if (line.find("candidatenum") != std::string::npos && line.find("kind") != std::string::npos)
      numbers.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(numbers, (std::vector<std::string>{"kind0", "kind1", "kind2", "kind5", "kind6"}));
}

// The R-5301V-Q1 takes only rules with a SIP side, each as primary route 1 with the SIP side's
// substitution and no second route.
TEST(PolicyCommands, TheReducedFormKeepsTheSipSideOnly) {
  const std::vector<TRuleRec> rules = {
      Rule("01", kRoutePstn, "", kRouteDrop, ""),            // no SIP side: left out
      Rule("8xxxxxxxxxx", kRoutePstn, "w", kRouteSip, "7"),  // its reserve is SIP
      Rule("810x.", kRouteSip, "#9", kRouteDrop, "x"),       // SIP first
  };
  const dialplan::PolicyWrite write = PolicyCommands(rules, "R-5301V-Q1", 1);
  EXPECT_EQ(std::vector<std::string>(write.lines.begin() + 4, write.lines.begin() + 20),
            (std::vector<std::string>{
                "voice config outcallpolicy index 19",
                "voice config outcallpolicy active 19 1",
                "voice config outcallpolicy candidatenum 19 8xxxxxxxxxx",
                "voice config outcallpolicy primaryroute 19 1",
                "voice config outcallpolicy primarysubsti 19 7",
                "voice config outcallpolicy secondroute 19 0",
                "voice config outcallpolicy secondsubsti 19 \"\"",
                "voice config outcallpolicy save 19",
                "voice config outcallpolicy index 20",
                "voice config outcallpolicy active 20 1",
                "voice config outcallpolicy candidatenum 20 810x.",
                "voice config outcallpolicy primaryroute 20 1",
                "voice config outcallpolicy primarysubsti 20 #9",
                "voice config outcallpolicy secondroute 20 0",
                "voice config outcallpolicy secondsubsti 20 \"\"",
                "voice config outcallpolicy save 20",
            }));
  EXPECT_EQ(SlotOrder(write.lines), Joined(Joined(Range(19, 20), Range(1, 18)), Range(21, 28)));
  // Any other model takes the rule without a SIP side too.
  EXPECT_EQ(SlotOrder(PolicyCommands(rules, kGateway, 1).lines).front(), 18);
}

// A line break in a rule or a substitution would type a command of its own: no line is made.
TEST(PolicyCommands, AControlCharacterInAValueRefusesTheWholeWrite) {
  for (const TRuleRec& rule :
       {Rule("8x\rsys reboot", kRoutePstn, "", kRouteSip, ""),
        Rule("8x", kRoutePstn, "w\n", kRouteSip, ""), Rule("8x", kRoutePstn, "", kRouteSip, "7\t")})
    EXPECT_THROW(PolicyCommands({Rule("01", kRoutePstn, "", kRouteDrop, ""), rule}, kGateway, 2),
                 CommandValueError)
        << rule.Rule;
}

}  // namespace policy_commands_test
