// The expansion of rule templates: macros, placeholders, the rules switched off for the chosen
// place and the routes FinishRule chooses.
#include "Ordana/steps/dialplan/DialExpansion.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dialplan;

namespace {

// Builds the plan values from a city code and a further code, with fixed provider and country
// codes; kz1 is the first two characters of kg1, so "4967" gives "49" and a one-character code
// such as "4" gives itself.
PlanValues Codes(const std::string& kg1, const std::string& kg2) {
  PlanValues values;
  values.kg1 = kg1;
  values.kg2 = kg2;
  values.p8 = "8";
  values.p = "810";
  values.ks = "7";
  values.kz1 = kg1.substr(0, 2);
  return values;
}

// One row of the macro table: the rule template, the city and further codes it is expanded with,
// and the exact text ExpandRules must leave in the rule.
struct MacroCase {
  const char* name;
  std::string text;
  std::string kg1, kg2;
  std::string expanded;
};

class Macros : public ::testing::TestWithParam<MacroCase> {};

TEST_P(Macros, ExpandAsTheRuleTemplatesMeanThem) {
  const MacroCase& c = GetParam();
  ExpansionContext context;
  context.values = Codes(c.kg1, c.kg2);
  // A city counts as having further codes only when kg2 is given, so rows with an empty kg2 run as
  // a city without them.
  context.cityHasCodes = !c.kg2.empty();
  // The listed cities that %query% reads: each entry has a name, a code and its further codes. For
  // kg1 "8" the code "84" makes 4 a following digit; for kg1 "496" the codes "4966" and "4967"
  // make 6 and 7 following digits.
  context.cities = {{"Серпухов", "496", {"4967"}}, {"Коломна", "4966", {}}, {"Подольск", "84", {}}};
  // A local-kind rule, so it is expanded rather than kept as it is, which the constant kind would
  // be.
  std::vector<TRuleRec> rules{{.Rule = c.text, .Rtype = kRuleLocal}};
  ExpandRules(rules, context);
  // ExpandRules rewrites the rule text in place, so the result is read back from the same vector
  // element.
  EXPECT_EQ(rules[0].Rule, c.expanded);
}

// Worked numbers: %xnum(10-{KG1})% with "495" is 10-3 = 7 x; 11-3-2 = 6; with "4967", 10-4-1 = 5.
// A count of zero, or an argument naming no code, gives nothing. %xor()% keeps the longer code's
// digits beyond the shorter's length: "4955" against "49" leaves "55". %query% drops each digit
// that follows kg1 in a listed code, so [2-9] becomes [2356789]. It keeps its argument when
// nothing is listed. In one pass only the first %xnum% is expanded, though every {KG1} is filled.
INSTANTIATE_TEST_SUITE_P(
    Templates, Macros,
    ::testing::Values(
        MacroCase{"XnumFillsUpToTheLength", "%xnum(10-{KG1})%", "495", "", "xxxxxxx"},
        MacroCase{"XnumLessTwoMore", "%xnum(11-{KG1}-2)%", "495", "", "xxxxxx"},
        MacroCase{"XnumLessOneMore", "[2-9]%xnum(10-{KG1}-1)%", "4967", "", "[2-9]xxxxx"},
        MacroCase{"XnumOfTheFurtherCode", "8{KG2}%xnum(10-{KG2})%", "495", "499", "8499xxxxxxx"},
        MacroCase{"XnumNotPositiveIsEmpty", "1%xnum(3-{KG1})%", "495", "", "1"},
        MacroCase{"XnumNamingNoCodeIsEmpty", "1%xnum(10)%", "495", "", "1"},
        MacroCase{"XorIsTheLongerCodesTail", "%xor()%x", "4955", "49", "55x"},
        MacroCase{"XorOfTheFurtherCodeLonger", "%xor()%x", "496", "4967", "7x"},
        MacroCase{"XorOfEqualLengthsIsEmpty", "%xor()%x", "495", "499", "x"},
        MacroCase{"QueryLeavesOutOtherCitiesDigits", "[%query(2-9)%]", "8", "", "[2356789]"},
        MacroCase{"QueryReadsFurtherCodesToo", "[%query(0-9)%]x", "496", "", "[01234589]x"},
        MacroCase{"QueryWithNothingListedKeepsItsArgument", "[%query(2-9)%]", "812", "", "[2-9]"},
        MacroCase{"QueryFallingRangeIsEmpty", "[%query(9-2)%]", "8", "", "[]"},
        MacroCase{"OnlyTheFirstMacroOfANameInOnePass", "%xnum(5-{KG1})%%xnum(6-{KG1})%", "495", "",
                  "xx%xnum(6-495)%"},
        MacroCase{"PlaceholdersInAnyCase", "8{kg1}{Kg2}", "495", "499", "8495499"}),
    [](const auto& info) { return std::string(info.param.name); });

// Placeholders are filled from the plan values in the order written. %xor()% also works in a
// substitution: "4967" against "496" leaves "7".
TEST(Substitutions, TakeTheProviderAndCountryCodesInTheirOrder) {
  const PlanValues values = Codes("4967", "496");
  EXPECT_EQ(ExpandSubstitution("{P8}{P}|{KS}|{KG1}|{KG2}|{KZ1}|%xor()%", values),
            "8810|7|4967|496|49|7");
  EXPECT_EQ(ExpandSubstitution("{p8}w", values), "8w");
}

// {KG3} is not filled here; FinishRule fills it later from the city code.
TEST(Substitutions, AKg3BeforeFinishingIsLeftForFinishRule) {
  EXPECT_EQ(ExpandSubstitution("{P8}{KG3}", Codes("7172", "")), "8{KG3}");
}

// A malformed %xnum% throws DialRuleError carrying the rule as it was before expansion and a
// reason quoting the bad argument.
TEST(MacroErrors, AnXnumWithoutALeadingNumberNamesTheRule) {
  ExpansionContext context;
  context.values = Codes("495", "");
  std::vector<TRuleRec> rules{{.Rule = "8%xnum(abc-{KG1})%", .Rtype = kRuleLong}};
  try {
    ExpandRules(rules, context);
    // Reached only if no exception was thrown, which turns a silent expansion into a failure.
    FAIL() << "expanded";
  } catch (const DialRuleError& e) {
    EXPECT_EQ(e.Rule(), "8%xnum(abc-{KG1})%");
    EXPECT_NE(e.Reason().find("abc-{KG1}"), std::string::npos) << e.Reason();
  }
  // Each of these is rejected: no leading number, a signed number, a length of 99, and a number
  // past the 32-bit range.
  for (const char* argument : {"-{KG1}", "+10-{KG1}", "99-{KG1}", "123456789012-{KG1}"})
    EXPECT_THROW(XnumMacro(argument, context.values), DialRuleError) << argument;
}

// The place and codes the rows start from: a three-digit city code with a three-digit further
// code, chosen from the lists.
ExpansionContext Place() {
  ExpansionContext context;
  context.values = Codes("495", "499");
  context.areaName = "Москва и населенные пункты с московскими номерами";
  context.cityName = "Москва (495)";
  // With further codes on, rules using {KG2} stay switched on unless a row's change clears them.
  context.cityHasCodes = true;
  return context;
}

// One switch-off row: the rule, an optional change to the starting place, and whether the rule
// should stay on after expansion.
struct SwitchCase {
  const char* name;
  TRuleRec rule;
  std::function<void(ExpansionContext&)> change;
  bool on;
};

class SwitchOffs : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchOffs, KeepOnlyTheRulesOfTheChosenPlace) {
  const SwitchCase& c = GetParam();
  ExpansionContext context = Place();
  if (c.change) c.change(context);
  std::vector<TRuleRec> rules{c.rule};
  ExpandRules(rules, context);
  // A rule is switched off by ExpandRules setting its kind to kRuleOff; any other kind counts as
  // on.
  EXPECT_EQ(rules[0].Rtype != kRuleOff, c.on);
  // A switched-off rule keeps its template text, with placeholders and macros unfilled.
  if (!c.on) {
    EXPECT_EQ(rules[0].Rule, c.rule.Rule) << "a rule switched off is not touched";
  }
}

// With typed codes, a rule tied by AreaName to the city's name is switched off, as the second row
// shows.
const auto kTyped = [](ExpansionContext& c) { c.manualCodes = true; };
// kg1 "4" is shorter than kg2 "4967": the shorter kind stays on and the not-shorter kind goes off.
// With equal lengths, "495" and "499", it is the other way round.
const auto kShortCityCode = [](ExpansionContext& c) { c.values = Codes("4", "4967"); };
// Under eleven-digit dialling a rule built from the city code is switched off, while a fixed
// number stays on.
const auto kElevenDigits = [](ExpansionContext& c) { c.cityName = "Москва (11-значный набор)"; };
// Clearing both the flag and kg2 switches off a local rule using {KG2}; a constant-kind rule stays
// on and unexpanded.
const auto kNoFurtherCodes = [](ExpansionContext& c) {
  c.cityHasCodes = false;
  c.values.kg2.clear();
};

INSTANTIATE_TEST_SUITE_P(
    Rules, SwitchOffs,
    ::testing::Values(
        SwitchCase{"AreaNameOfTheCity", {.Rule = "100", .AreaName = "Москва (495)"}, {}, true},
        SwitchCase{"AreaNameOfTheCityWithTypedCodes",
                   {.Rule = "100", .AreaName = "Москва (495)"},
                   kTyped,
                   false},
        SwitchCase{"AreaNameOfTheArea",
                   {.Rule = "100", .AreaName = "Москва и населенные пункты с московскими номерами"},
                   {},
                   true},
        SwitchCase{"AreaNameOfAnotherPlace", {.Rule = "100", .AreaName = "Казань"}, {}, false},
        SwitchCase{
            "NotAreaNameOfTheArea",
            {.Rule = "100", .NotAreaName = "Москва и населенные пункты с московскими номерами"},
            {},
            true},
        SwitchCase{
            "NotAreaNameOfTheCity", {.Rule = "100", .NotAreaName = "Москва (495)"}, {}, false},
        SwitchCase{"NotShorterKindWithEqualLengths",
                   {.Rule = "8{KG2}xxxxxxx", .Rtype = kRuleLocalNotShorter},
                   {},
                   true},
        SwitchCase{"ShorterKindWithEqualLengths",
                   {.Rule = "8{KG2}xxxxxxx", .Rtype = kRuleLocalShorter},
                   {},
                   false},
        SwitchCase{"NotShorterKindWithAShortCityCode",
                   {.Rule = "8{KG2}xxxxxx", .Rtype = kRuleLocalNotShorter},
                   kShortCityCode,
                   false},
        SwitchCase{"ShorterKindWithAShortCityCode",
                   {.Rule = "8{KG2}xxxxxx", .Rtype = kRuleLocalShorter},
                   kShortCityCode,
                   true},
        SwitchCase{"FurtherCodeOfACityWithout",
                   {.Rule = "8{KG2}xxxxxxx", .Rtype = kRuleLocal},
                   kNoFurtherCodes,
                   false},
        SwitchCase{"CityCodeWithElevenDigitDialling",
                   {.Rule = "[2-9]%xnum(10-{KG1}-1)%", .Rtype = kRuleLocal},
                   kElevenDigits,
                   false},
        SwitchCase{"FixedNumberWithElevenDigitDialling",
                   {.Rule = "849[59]xxxxxxx", .Rtype = kRuleLocal},
                   kElevenDigits,
                   true},
        SwitchCase{"ConstantKindIsNotExpanded",
                   {.Rule = "8{KG2}xxxxxxx", .Rtype = kRuleConst},
                   kNoFurtherCodes,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// One routing row: the rule with its routes, the user's route choice, and the primary and reserve
// routes with the substitutions FinishRule must leave.
struct RouteCase {
  const char* name;
  TRuleRec rule;
  RouteChoice routes;
  uint8_t primary;
  std::string primarySubst;
  uint8_t reserve;
  std::string reserveSubst;
};

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, PutTheChosenRouteFirst) {
  const RouteCase& c = GetParam();
  TRuleRec rule = c.rule;
  // Every row finishes with city code "495"; the routing outcome comes from the rule's kind and
  // the choice.
  FinishRule(rule, "495", c.routes);
  EXPECT_EQ(rule.Pr_route, c.primary);
  EXPECT_EQ(rule.Pr_subst, c.primarySubst);
  EXPECT_EQ(rule.Sec_route, c.reserve);
  EXPECT_EQ(rule.Sec_subst, c.reserveSubst);
}

// A local-style rule whose SIP route always carries "8495". A PSTN route carries nothing as
// primary and "w" as reserve, which lets the rows see whether each substitution travels with its
// route when the two are swapped.
TRuleRec Local(uint8_t kind, uint8_t primary, uint8_t reserve) {
  return {.Rule = "[2-9]xxxxxx",
          .Pr_route = primary,
          .Pr_subst = primary == kRouteSip ? "8495" : "",
          .Sec_route = reserve,
          .Sec_subst = reserve == kRouteSip ? "8495" : "w",
          .Rtype = kind};
}

// localRoute 0 puts PSTN first and 1 puts SIP first, swapping routes with their substitutions.
// Without a reserve, the reserve becomes kRouteDrop with an empty substitution. Long rules follow
// longRoute and longReserve only. Constant and player rules keep their routes untouched.
INSTANTIATE_TEST_SUITE_P(
    Rules, Routes,
    ::testing::Values(RouteCase{"LocalOverTheCityLine",
                                Local(kRuleLocal, kRouteSip, kRoutePstn),
                                {.localRoute = 0, .localReserve = true},
                                kRoutePstn,
                                "w",
                                kRouteSip,
                                "8495"},
                      RouteCase{"LocalOverTheCityLineWithoutReserve",
                                Local(kRuleLocal, kRouteSip, kRoutePstn),
                                {.localRoute = 0, .localReserve = false},
                                kRoutePstn,
                                "w",
                                kRouteDrop,
                                ""},
                      RouteCase{"LocalOverTheInternet",
                                Local(kRuleLocalShorter, kRoutePstn, kRouteSip),
                                {.localRoute = 1, .localReserve = true},
                                kRouteSip,
                                "8495",
                                kRoutePstn,
                                ""},
                      RouteCase{"LocalAlreadyInOrder",
                                Local(kRuleLocalNotShorter, kRoutePstn, kRouteSip),
                                {.localRoute = 0, .localReserve = true},
                                kRoutePstn,
                                "",
                                kRouteSip,
                                "8495"},
                      RouteCase{"LongOverTheInternetWithoutReserve",
                                Local(kRuleLong, kRoutePstn, kRouteSip),
                                {.longRoute = 1, .longReserve = false},
                                kRouteSip,
                                "8495",
                                kRouteDrop,
                                ""},
                      RouteCase{"LongFollowsItsOwnChoice",
                                Local(kRuleLong, kRouteSip, kRoutePstn),
                                {.localRoute = 1, .longRoute = 0, .longReserve = true},
                                kRoutePstn,
                                "w",
                                kRouteSip,
                                "8495"},
                      RouteCase{"ConstantKeepsItsRoutes",
                                Local(kRuleConst, kRouteSip, kRoutePstn),
                                {.localRoute = 0, .localReserve = false},
                                kRouteSip,
                                "8495",
                                kRoutePstn,
                                "w"},
                      RouteCase{"PlayerRuleKeepsItsRoutes",
                                Local(kRulePlayer, kRouteSip, kRoutePstn),
                                {.localRoute = 0, .localReserve = false},
                                kRouteSip,
                                "8495",
                                kRoutePstn,
                                "w"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first {KG1} is replaced by the city code; a later one stays as written.
TEST(FinishRule, PutsTheCityCodeForAKg1LeftInTheRule) {
  TRuleRec rule{.Rule = "8{KG1}xxxxxxx{KG1}", .Rtype = kRuleConst};
  FinishRule(rule, "4967", {});
  EXPECT_EQ(rule.Rule, "84967xxxxxxx{KG1}") << "only the first";
}

// {KG3} takes the first two digits of the city code, "71" from "7172". The dot is removed from the
// rule while its count of x stays the same: six before and after.
TEST(FinishRule, AKg3TakesTwoDigitsOfTheCityCodeAndKeepsTheRulesCountOfX) {
  TRuleRec rule{.Rule = "87172x.xxxxx", .Pr_subst = "7{KG3}9", .Rtype = kRuleConst};
  FinishRule(rule, "7172", {});
  EXPECT_EQ(rule.Pr_subst, "771");
  EXPECT_EQ(rule.Rule, "87172xxxxxx");

  TRuleRec scattered{.Rule = "8x1.x#", .Pr_subst = "{KG3}", .Rtype = kRuleConst};
  FinishRule(scattered, "727", {});
  // Here too the dot goes and the two x remain, giving "8xx1#".
  EXPECT_EQ(scattered.Rule, "8xx1#");
}

// A one-digit city code cannot supply the two digits {KG3} needs, so FinishRule throws.
TEST(FinishRule, AKg3WithAOneDigitCityCodeIsAnError) {
  TRuleRec rule{.Rule = "8xxxx", .Pr_subst = "{KG3}", .Rtype = kRuleConst};
  EXPECT_THROW(FinishRule(rule, "7", {}), DialRuleError);
}

// Leading zeros are accepted, so "0495" parses to 495. Empty text, signs, spaces, hex, letters and
// values past the 32-bit range all fail.
TEST(Digits, OnlyPlainDecimalDigitsAreANumber) {
  int32_t value = -1;
  EXPECT_TRUE(ParseDigits("0495", value));
  EXPECT_EQ(value, 495);
  for (const char* text : {"", "-7", "+7", " 7", "7 ", "0x1F", "4a", "99999999999"})
    EXPECT_FALSE(ParseDigits(text, value)) << text;
}

}  // namespace
