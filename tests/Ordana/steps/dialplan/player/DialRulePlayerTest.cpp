// The dial-rule player on its own, with fake timers: numbers typed key by key, the waits fired by
// hand, the verdicts it shows, the rules it prepares on each showing.
#include "Ordana/steps/dialplan/DialRulePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Ordana/steps/dialplan/PolicyCommands.h"
#include "Ordana/steps/dialplan/TTelecomList.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "tests/BuildPaths.h"
#include "tests/Platform/win/TempFolder.h"

namespace {

// The verdict texts the player shows, kept whole so that each expectation compares the exact
// wording; kFound, kWaiting, kWrong and the two no-line texts appear as the first line of a
// verdict, and kDropped as the second.
const std::string kFound = "Правило обнаружено.";
const std::string kNoCityLine = "Нет доступа к телефонной линии.";
const std::string kNoInternet = "Нет доступа к оператору IP-телефонии.";
const std::string kDropped = "Звонок сброшен.";
const std::string kWaiting = "Ожидается окончание набора номера.";
const std::string kWrong = "Номер набран не верно.";

// Records what the player asks of a timer instead of running one. running tells whether the player
// left it armed and ms holds the last period asked for, so a test can check a wait was started (or
// restarted) and then fire it by hand through PlayerRig::Fire.
struct FakeTimer : PlayerTimer {
  void Start(int milliseconds) override {
    running = true;
    ms = milliseconds;
  }
  void Stop() override { running = false; }
  bool running = false;
  int ms = 0;
};

// Builds a rule record from its routes and kind; the designated initializers leave every other
// field, such as the prepared Pattern, at its default, and both substitutions default to empty.
TRuleRec Rule(const std::string& rule, uint8_t primary, uint8_t reserve, uint8_t kind,
              const std::string& primarySubst = {}, const std::string& reserveSubst = {}) {
  return {.Rule = rule,
          .Pr_route = primary,
          .Pr_subst = primarySubst,
          .Sec_route = reserve,
          .Sec_subst = reserveSubst,
          .Rtype = kind};
}

// A plan as the writer leaves it: local calls over the city line with the Internet as reserve,
// long distance over the Internet without one.
TVOGSIP SamplePlan() {
  // Manual codes with city code 495 give the local rule's reserve substitution "w8495" something
  // to match: the verdict for 2345678 over the Internet alone shows 84952345678. The order
  // matters: "810x." comes before "8xxxxxxxxxx" so that a closed rule can be shown winning over an
  // earlier open one. "09" is switched off, so it counts as no rule.
  TVOGSIP plan;
  plan.ManualCodes = true;
  plan.CityCode = "495";
  for (TRuleRec rule : {
           Rule("810x.", kRouteSip, kRouteDrop, kRuleLong, "00"),
           Rule("8xxxxxxxxxx", kRouteSip, kRoutePstn, kRuleLong),
           Rule("[2-9]xxxxxx", kRoutePstn, kRouteSip, kRuleLocal, "", "w8495"),
           Rule("112", kRoutePstn, kRouteDrop, kRuleConst),
           Rule("0[1-4]", kRouteDrop, kRouteDrop, kRuleConst),
           Rule("09", kRoutePstn, kRouteDrop, kRuleOff),
       })
    plan.Rules.Add(rule);
  return plan;
}

// Wires a player to fake timers and to callbacks that record what it shows. The player is declared
// after every member it binds to, because members are built in declaration order and its callbacks
// capture this. Prepare changes the plan it is given, adding the player's own pair of rules (an
// empty plan ends with two).
struct PlayerRig {
  PlayerRig() : PlayerRig(SamplePlan()) {}
  explicit PlayerRig(TVOGSIP p) : plan(std::move(p)) { player.Prepare(plan); }

  // Keys pressed one by one, as the keypad appends each to the edit.
  void Press(const std::string& keys) {
    // Each key appends to text as the player last left it and passes the whole edit. The player
    // may rewrite the edit through the number callback (taking off a hash, or emptying it), so the
    // next key builds on that version.
    for (char key : keys) {
      text += key;
      player.NumberChanged(text);
    }
  }
  // Behaves as a one-shot timer: it may only fire while armed, it is disarmed before the handler
  // runs, and the handler is then called through the member pointer, so a handler that re-arms the
  // same timer leaves it running.
  void Fire(FakeTimer& timer, void (DialRulePlayer::*handler)()) {
    ASSERT_TRUE(timer.running);
    timer.running = false;
    (player.*handler)();
  }
  void FireEnding() { Fire(ending, &DialRulePlayer::EndingTimer); }
  void FireMore() { Fire(more, &DialRulePlayer::MoreTimer); }
  void FireLocked() { Fire(locked, &DialRulePlayer::LockedTimer); }

  TVOGSIP plan;
  FakeTimer ending, more, locked;
  std::string text;  // the edit as the player last set it, or as typed
  PlayerMessages shown;
  bool keypadLocked = false;
  std::vector<std::string> log;
  // The timers are passed in the order ending, more, locked. The three display callbacks mirror
  // the player's edit, messages and keypad lock into the rig, and the last callback collects the
  // player's log lines.
  DialRulePlayer player{{ending, more, locked},
                        {.number = [this](const std::string& t) { text = t; },
                         .messages = [this](const PlayerMessages& m) { shown = m; },
                         .locked = [this](bool l) { keypadLocked = l; }},
                        [this](const std::string& line) { log.push_back(line); }};
};

// Numbers decided at once, whatever the lines.
struct Verdict {
  // The keys typed, which lines are up, the two verdict lines expected and whether the verdict
  // raises the alarm.
  const char* keys;
  LinesUp lines;
  std::string line1, line2;
  bool alarm;
};

class AtOnce : public ::testing::TestWithParam<Verdict> {};

// Once a whole number of a rule that cannot grow is decided, the keypad locks for 3000 ms and both
// typing waits stay stopped. The rig's copy of the messages must equal the player's own. Firing
// the lock wait unlocks the keypad and empties the edit on both sides.
TEST_P(AtOnce, AWholeNumberOfAClosedRuleIsDecidedAndLocksTheKeypad) {
  const Verdict& c = GetParam();
  PlayerRig rig;
  rig.player.SetLines(c.lines);
  rig.Press(c.keys);
  EXPECT_EQ(rig.shown.line1, c.line1);
  EXPECT_EQ(rig.shown.line2, c.line2);
  EXPECT_EQ(rig.shown.alarm, c.alarm);
  EXPECT_TRUE(rig.keypadLocked);
  EXPECT_TRUE(rig.locked.running);
  EXPECT_EQ(rig.locked.ms, 3000);
  EXPECT_FALSE(rig.ending.running);
  EXPECT_FALSE(rig.more.running);
  EXPECT_EQ(rig.shown, rig.player.Messages());

  rig.FireLocked();
  EXPECT_FALSE(rig.keypadLocked);
  EXPECT_EQ(rig.text, "");
  EXPECT_EQ(rig.player.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Player, AtOnce,
    ::testing::Values(
        Verdict{"84951234567", LinesUp::Both, kFound,
                "Номер 84951234567 будет направлен через Интернет.", false},
        Verdict{"84951234567", LinesUp::CityLineOnly, kNoInternet, kDropped, true},
        Verdict{"2345678", LinesUp::Both, kFound,
                "Номер 2345678 будет направлен через телефонную линию.", false},
        Verdict{"2345678", LinesUp::InternetOnly, kNoCityLine,
                "Номер 84952345678 будет направлен через Интернет", true},
        Verdict{"112", LinesUp::InternetOnly, kNoCityLine, kDropped, true},
        // A rule that refuses the call gives its verdict like any other.
        Verdict{"02", LinesUp::Both, kFound, kDropped, false},
        // No rule and no rule beginning so: the no-rule verdict at once.
        Verdict{"00", LinesUp::Both, kWrong, "Номер 00 не подходит ни под одно из правил.", true},
        // A rule switched off is no rule.
        Verdict{"09", LinesUp::Both, kWrong, "Номер 09 не подходит ни под одно из правил.", true}));

// An empty plan keeps only the player's two rules. "#1" can still grow into "#10", so the player
// waits without locking; "#10" is decided as the phone-book verdict over three lines. With only
// the city line up the same number is dropped.
TEST(DialRulePlayer, OnlyItsOwnRulesTakeThePhoneBookNumbersOverTheInternet) {
  PlayerRig rig{TVOGSIP()};
  ASSERT_EQ(rig.plan.Rules.Count(), 2u);
  rig.Press("#1");
  EXPECT_EQ(rig.shown.line1, kWaiting);
  EXPECT_FALSE(rig.keypadLocked) << "waiting does not lock";
  rig.Press("0");
  EXPECT_EQ(rig.shown,
            (PlayerMessages{kFound, "Номер, сохраненный в ячейке #10 внутренней",
                            "телефонной книги, будет направлен через Интернет.", false}));
  rig.FireLocked();
  rig.player.SetLines(LinesUp::CityLineOnly);
  rig.Press("#10");
  EXPECT_EQ(rig.shown, (PlayerMessages{kNoInternet, kDropped, "", true}));
}

// A beginning of a rule arms the 10000 ms end-of-number wait. Setting ms to 0 before the next key
// proves the key started the wait again rather than leaving it running. When the wait fires, "234"
// matches no rule and is judged wrong.
TEST(DialRulePlayer, ABeginningWaitsAndEachKeyStartsTheWaitOver) {
  PlayerRig rig;
  rig.Press("23");
  EXPECT_EQ(rig.shown,
            (PlayerMessages{kWaiting, "Если номер набран полностью, подождите несколько секунд.",
                            "", false}));
  EXPECT_TRUE(rig.ending.running);
  EXPECT_EQ(rig.ending.ms, 10000);
  rig.ending.ms = 0;
  rig.Press("4");
  EXPECT_EQ(rig.ending.ms, 10000) << "started over";
  rig.FireEnding();
  EXPECT_EQ(rig.shown.line1, kWrong);
  EXPECT_EQ(rig.shown.line2, "Номер 234 не подходит ни под одно из правил.");
  EXPECT_TRUE(rig.keypadLocked);
}

// A hash ends the number: it is taken off the edit, HashEnded records it, and the number is judged
// at once without the end-of-number wait.
TEST(DialRulePlayer, AHashAfterABeginningDecidesAtOnce) {
  PlayerRig rig;
  rig.Press("23#");
  EXPECT_EQ(rig.text, "23") << "the hash is taken off the edit";
  EXPECT_TRUE(rig.player.HashEnded());
  EXPECT_EQ(rig.shown.line1, kWrong);
  EXPECT_FALSE(rig.ending.running);
  EXPECT_TRUE(rig.keypadLocked);
}

// "8104" already matches "810x.", but that rule can still grow, so the player waits 3000 ms more
// without locking. When the wait fires, the substitution "00" gives 008104. Typed with a hash, the
// same number is decided without that wait.
TEST(DialRulePlayer, AnOpenEndedRuleWaitsThreeSecondsMoreUnlessTheHashEndsIt) {
  PlayerRig rig;
  rig.Press("8104");
  EXPECT_EQ(rig.shown.line1, kWaiting) << "nothing new while the number may grow";
  EXPECT_TRUE(rig.more.running);
  EXPECT_EQ(rig.more.ms, 3000);
  EXPECT_FALSE(rig.keypadLocked);
  rig.FireMore();
  EXPECT_EQ(rig.shown.line2, "Номер 008104 будет направлен через Интернет.");
  EXPECT_TRUE(rig.keypadLocked);

  rig.FireLocked();
  rig.Press("8104#");
  EXPECT_EQ(rig.shown.line2, "Номер 008104 будет направлен через Интернет.");
  EXPECT_FALSE(rig.more.running);
  EXPECT_TRUE(rig.keypadLocked);
}

// 81012345678 matches both "810x." and "8xxxxxxxxxx". The closed rule is chosen even though it
// comes later in the list, so no extra wait starts.
TEST(DialRulePlayer, AClosedRuleWinsOverAnOpenOneListedBeforeIt) {
  PlayerRig rig;
  rig.Press("81012345678");
  ASSERT_TRUE(rig.player.MatchedRule());
  EXPECT_EQ(rig.player.MatchedRule()->Rule, "8xxxxxxxxxx");
  EXPECT_EQ(rig.shown.line2, "Номер 81012345678 будет направлен через Интернет.");
  EXPECT_FALSE(rig.more.running);
}

// Traced: "w00 1" gives "001" and puts it in front, and the one marked digit 8 is dropped from
// 8101234, leaving 101234, so the number dialled is 001101234.
TEST(DialRulePlayer, TheMarkedDigitsAreDroppedAfterTheSubstitution) {
  TVOGSIP plan;
  plan.Rules.Add(Rule("<8>10x.", kRouteSip, kRouteDrop, kRuleConst, "w00 1"));
  PlayerRig rig{plan};
  rig.Press("8101234#");
  EXPECT_EQ(rig.shown.line2, "Номер 001101234 будет направлен через Интернет.");
}

// Text that is no number empties the edit before any rule is tried: other characters, or a paste
// longer than any number a rule routes (whose match over "810x." would exhaust the stack).
TEST(DialRulePlayer, OtherTextEmptiesTheEditAndStopsTheWaits) {
  // A letter, a paste far longer than any number and one character over kMaxNumberLength are each
  // rejected before any rule runs: the edit is emptied, both typing waits stop and the keypad
  // stays open.
  for (const std::string& text : {std::string("23a"), "810" + std::string(28000, '5'),
                                  std::string(DialRulePlayer::kMaxNumberLength + 1, '8')}) {
    SCOPED_TRACE(text.size());
    PlayerRig rig;
    rig.Press("23");
    ASSERT_TRUE(rig.ending.running);
    rig.text = text;
    rig.player.NumberChanged(rig.text);
    EXPECT_EQ(rig.text, "");
    EXPECT_FALSE(rig.ending.running);
    EXPECT_FALSE(rig.more.running);
    EXPECT_FALSE(rig.player.Locked());
  }
  // The longest number taken is still decided by its rule.
  PlayerRig rig;
  // Three digits, kMaxNumberLength - 4 fives and a hash make exactly kMaxNumberLength characters,
  // so even with the hash still in the edit the last key is taken. Number() then holds the digits
  // without the hash.
  const std::string longest = "810" + std::string(DialRulePlayer::kMaxNumberLength - 4, '5') + "#";
  rig.Press(longest);
  EXPECT_EQ(rig.player.Number(), longest.substr(0, longest.size() - 1));
  EXPECT_TRUE(rig.player.MatchedRule().has_value());
}

// The range "[9-1]" is reversed, so its expression fails to compile. It is logged once and
// skipped. Prepared: five sample rules (the switched-off "09" is not prepared) plus the player's
// two, and the other rules still decide numbers.
TEST(DialRulePlayer, ARuleWhoseExpressionDoesNotCompileIsLoggedAndLeftOut) {
  TVOGSIP plan = SamplePlan();
  plan.Rules.Items().insert(plan.Rules.Items().begin(),
                            Rule("[9-1]xx", kRoutePstn, kRouteDrop, kRuleConst));
  PlayerRig rig{plan};
  ASSERT_EQ(rig.log.size(), 1u);
  EXPECT_NE(rig.log[0].find("[9-1]xx"), std::string::npos) << rig.log[0];
  EXPECT_EQ(rig.player.PreparedCount(), 5u + 2u) << "the others and the player's two";
  rig.Press("112");
  EXPECT_EQ(rig.shown.line2, "Номер 112 будет направлен через телефонную линию.");
}

// An old player rule is placed second, and Prepare runs three times in all (once in the
// constructor). Each showing removes the earlier player rules and appends one fresh pair, so 6
// sample rules plus 2 remain. "8xxxxxxxxxx" moves up to index 1 and gets its whole-number pattern
// with no reserve, while "09" at index 5 stays unprepared.
TEST(DialRulePlayer, EachShowingKeepsOnePairOfItsOwnRulesAtTheEnd) {
  TVOGSIP plan = SamplePlan();
  plan.Rules.Items().insert(plan.Rules.Items().begin() + 1,
                            Rule("#10S0", kRouteSip, kRouteDrop, kRulePlayer));
  PlayerRig rig{plan};
  rig.player.Prepare(rig.plan);
  rig.player.Prepare(rig.plan);
  const auto& rules = rig.plan.Rules.Items();
  ASSERT_EQ(rules.size(), 6u + 2u);
  EXPECT_EQ(rules[1].Rule, "8xxxxxxxxxx") << "an earlier player rule goes first";
  EXPECT_EQ(rules[6].Rule, "#10S0");
  EXPECT_EQ(rules[7].Rule, "#0[1-9]S0");
  EXPECT_EQ(std::count_if(rules.begin(), rules.end(),
                          [](const TRuleRec& r) { return r.Rtype == kRulePlayer; }),
            2);
  EXPECT_EQ(rules[1].Pattern, R"(^8[0-9]{10}$\b)");
  EXPECT_EQ(rules[1].Sec_route, kRouteDrop) << "no reserve for long distance";
  EXPECT_EQ(rules[5].Pattern, "") << "a rule switched off is not prepared";
}

// A new showing resets the player: the keypad unlocks, the lock wait stops, the edit empties and
// the messages return to their defaults.
TEST(DialRulePlayer, AShowingStopsTheWaitsAndClearsTheLastNumber) {
  PlayerRig rig;
  rig.Press("112");
  ASSERT_TRUE(rig.keypadLocked);
  rig.player.Prepare(rig.plan);
  EXPECT_FALSE(rig.keypadLocked);
  EXPECT_FALSE(rig.locked.running);
  EXPECT_EQ(rig.text, "");
  EXPECT_EQ(rig.shown, PlayerMessages{});
}

// With nothing typed, DecideNow leaves the messages at their defaults. With "23" typed it decides
// at once, as the end-of-number wait would, and stops that wait.
TEST(DialRulePlayer, TheHomeKeyDecidesATypedBeginningNow) {
  PlayerRig rig;
  rig.player.DecideNow();
  EXPECT_EQ(rig.shown, PlayerMessages{}) << "nothing typed, nothing decided";
  rig.Press("23");
  rig.player.DecideNow();
  EXPECT_EQ(rig.shown.line1, kWrong);
  EXPECT_FALSE(rig.ending.running);
}

// The verdict by the rule's routes, the lines up and whether the rule may take its reserve.
TEST(DialRulePlayer, TheVerdictFollowsTheRoutesTheLinesAndTheReserve) {
  // The expected texts for the number 123 over each route. The Internet text has no full stop
  // because a route taken as reserve adds none; the primary case adds it. Any verdict where the
  // primary line is down raises the alarm.
  const std::string city = "Номер 123 будет направлен через телефонную линию.";
  const std::string internet = "Номер 123 будет направлен через Интернет";
  const struct {
    uint8_t primary, reserve;
    LinesUp lines;
    bool reserveAllowed;
    PlayerMessages verdict;
  } cases[] = {
      {kRoutePstn, kRouteSip, LinesUp::Both, true, {kFound, city, "", false}},
      {kRoutePstn, kRouteSip, LinesUp::CityLineOnly, false, {kFound, city, "", false}},
      {kRoutePstn, kRouteSip, LinesUp::InternetOnly, true, {kNoCityLine, internet, "", true}},
      {kRoutePstn, kRouteSip, LinesUp::InternetOnly, false, {kNoCityLine, kDropped, "", true}},
      {kRoutePstn, kRouteDrop, LinesUp::InternetOnly, true, {kNoCityLine, kDropped, "", true}},
      {kRoutePstn, kRoutePstn, LinesUp::InternetOnly, true, {kNoCityLine, kDropped, "", true}},
      {kRouteSip, kRoutePstn, LinesUp::InternetOnly, false, {kFound, internet + ".", "", false}},
      {kRouteSip, kRoutePstn, LinesUp::CityLineOnly, true, {kNoInternet, city, "", true}},
      {kRouteSip, kRoutePstn, LinesUp::CityLineOnly, false, {kNoInternet, kDropped, "", true}},
      {kRouteSip, kRouteDrop, LinesUp::CityLineOnly, true, {kNoInternet, kDropped, "", true}},
      {kRouteSip, kRouteSip, LinesUp::CityLineOnly, true, {kNoInternet, kDropped, "", true}},
      {kRouteDrop, kRouteDrop, LinesUp::Both, false, {kFound, kDropped, "", false}},
      {kRouteDrop, kRouteSip, LinesUp::InternetOnly, true, {kFound, kDropped, "", false}},
  };
  // Cases read as follows. A dropping primary route is dropped whatever the lines are. A reserve
  // equal to the primary route, or DROP, acts as no reserve. The reserve is only used when
  // reserveAllowed is true.
  for (const auto& c : cases)
    EXPECT_EQ(PlayerVerdict(Rule("123", c.primary, c.reserve, kRuleLocal), c.lines,
                            c.reserveAllowed, "123"),
              c.verdict)
        << int(c.primary) << "/" << int(c.reserve) << " lines " << int(c.lines) << " reserve "
        << c.reserveAllowed;
}

// A plan of the shipped sample for a city, expanded as the writer expands it with the SIP
// provider's codes p8 and p: local calls over the city line with the Internet as reserve, long
// distance over the Internet alone.
TVOGSIP ShippedPlan(const std::string& country, const std::string& variant, const std::string& area,
                    const std::string& city, const std::string& p8, const std::string& p) {
  // Expands a plan from the DialCodes.xml of the program folder, as the writer does. The provider
  // codes go into a registry inside a temporary folder before expansion reads them. The country,
  // area and city are looked up by name, and the name checks report a place missing from the file.
  const std::filesystem::path file = std::string(build_paths::kProgramDir) + "/DialCodes.xml";
  TempFolder registryFolder;
  platform::win::Registry registry(registryFolder.Path());
  RegWriteSipProviderCodes(p8, p, registry);
  TTelecomList telecom(file);
  telecom.LoadCountries();
  TVOGSIP plan;
  for (const auto& each : telecom.Countries.Items())
    if (each.Name == country) plan.Country = each;
  EXPECT_EQ(plan.Country.Name, country);
  plan.PlanVariant = variant;
  plan.Area.Name = area;
  telecom.LoadCities(country, area);
  for (const auto& each : telecom.Cities.Items())
    if (each.Name == city) plan.City = each;
  EXPECT_EQ(plan.City.Name, city);
  const auto problem = LoadAndExpandRules(plan, file, telecom.Cities.Items(), registry);
  // The streamed message is only evaluated when the expectation fails, which is exactly when
  // problem holds a value.
  EXPECT_FALSE(problem) << problem->rule << ": " << problem->reason;
  return plan;
}

const std::string kMoscowArea = "Москва и населенные пункты с московскими номерами";

// A place of the shipped database, its plan expanded with the sample operator's codes (8 becomes
// 7, 810 stays 810).
struct ShippedPlace {
  const char* country;
  const char* variant;
  std::string area;
  const char* city;
  std::string Name() const { return std::string(country) + variant + " / " + city; }
  TVOGSIP Plan() const { return ShippedPlan(country, variant, area, city, "7", "810"); }
};

TEST(DialRulePlayer, OnTheShippedPlanALongDistanceNumberIsDecidedAtItsLastDigit) {
  PlayerRig rig{ShippedPlan("Россия", "_Основной",
                            "Москва и населенные пункты с московскими номерами", "Москва (495)",
                            "8", "810")};
  // front() is only reached when the log is not empty, because gtest streams the message only on
  // failure.
  EXPECT_TRUE(rig.log.empty()) << rig.log.front();
  // Ten digits are still a beginning of a longer rule, so the player waits. The eleventh digit
  // completes an 11-digit rule and is decided on that key.
  rig.Press("8351234567");
  EXPECT_EQ(rig.shown.line1, kWaiting);
  rig.Press("8");
  EXPECT_EQ(rig.shown, (PlayerMessages{kFound, "Номер 83512345678 будет направлен через Интернет.",
                                       "", false}));
  rig.FireLocked();
  rig.player.SetLines(LinesUp::CityLineOnly);
  rig.Press("83512345678");
  EXPECT_EQ(rig.shown, (PlayerMessages{kNoInternet, kDropped, "", true}));
  rig.FireLocked();
  rig.Press("84991234567");
  EXPECT_EQ(rig.shown.line2, "Номер 84991234567 будет направлен через телефонную линию.")
      << "the city's further code is a local call";
}

// Typed numbers played through the shipped plans with the sample operator's codes (8 becomes 7,
// 810 stays 810): the number each route dials, as the player shows it, loses the trunk prefix
// the Internet side replaces and keeps it on the city line.
TEST(ShippedDialCodes, TypedNumbersAndTheNumberDialled) {
  // Each number is passed in one call with a closing hash, so it is decided at once, with no waits
  // and no key-by-key beginnings. The expected text shows the number after the route's
  // substitution and the stripped digits.
  const std::string moscow = kMoscowArea;
  struct Case {
    ShippedPlace place;
    const char* typed;
    LinesUp lines;
    std::string shown;
  };
  const std::string city = " будет направлен через телефонную линию.";
  const std::string internet = " будет направлен через Интернет.";
  const std::string reserve = " будет направлен через Интернет";  // after the line's alarm
  for (const Case& c : std::vector<Case>{
           {{"Россия", "_Основной", "Санкт-Петербург", "Санкт-Петербург"},
            "88121234567",
            LinesUp::Both,
            "Номер 78121234567" + internet},
           {{"Россия", "_Основной", moscow, "Москва (495)"},
            "88121234567",
            LinesUp::Both,
            "Номер 78121234567" + internet},
           {{"Россия", "_Основной", moscow, "Москва (495)"},
            "81044201234567",
            LinesUp::Both,
            "Номер 81044201234567" + internet},
           {{"Россия", "_Основной", moscow, "Москва (495)"},
            "2234567",
            LinesUp::Both,
            "Номер 2234567" + city},
           {{"Россия", "_Основной", moscow, "Москва (495)"},
            "2234567",
            LinesUp::InternetOnly,
            "Номер 74952234567" + reserve},
           {{"Россия", "_Основной", moscow, "Москва (495)"},
            "84991234567",
            LinesUp::InternetOnly,
            "Номер 74991234567" + reserve},
           {{"Россия", "_Основной", moscow, "Москва (11-значный набор)"},
            "84951234567",
            LinesUp::Both,
            "Номер 84951234567" + city},
           {{"Россия", "_Основной", moscow, "Москва (11-значный набор)"},
            "84951234567",
            LinesUp::InternetOnly,
            "Номер 74951234567" + reserve},
           {{"Россия", "_Основной", moscow, "Москва (11-значный набор)"},
            "88121234567",
            LinesUp::Both,
            "Номер 78121234567" + internet},
           {{"Россия", "_Сокращённый", moscow, "Москва (495)"},
            "84951234567",
            LinesUp::Both,
            "Номер 84951234567" + city},
           {{"Россия", "_Сокращённый", moscow, "Москва (495)"},
            "84951234567",
            LinesUp::InternetOnly,
            "Номер 74951234567" + reserve},
           {{"Россия", "_Сокращённый", moscow, "Москва (495)"},
            "88121234567",
            LinesUp::Both,
            "Номер 78121234567" + internet},
           {{"Россия", "_Сокращённый", moscow, "Москва (495)"},
            "1044201234567",
            LinesUp::Both,
            "Номер 81044201234567" + internet},
           {{"Беларусь", "", "Минская", "Минск"},
            "80291234567",
            LinesUp::Both,
            "Номер 375291234567" + internet},
           {{"Беларусь", "", "Минская", "Минск"},
            "80172123456",
            LinesUp::Both,
            "Номер 80172123456" + city},
           {{"Беларусь", "", "Минская", "Минск"},
            "80172123456",
            LinesUp::InternetOnly,
            "Номер 375172123456" + reserve},
           {{"Беларусь", "", "Минская", "Минск"},
            "81044201234567",
            LinesUp::Both,
            "Номер 81044201234567" + internet},
           {{"Казахстан", "", "Карагандинская", "Караганда"},
            "87172123456",
            LinesUp::Both,
            "Номер 77172123456" + internet},
           {{"Казахстан", "", "Карагандинская", "Караганда"},
            "81044201234567",
            LinesUp::Both,
            "Номер 81044201234567" + internet},
           {{"Казахстан", "", "Карагандинская", "Караганда"},
            "87212123456",
            LinesUp::Both,
            "Номер 77212123456" + internet},
           {{"Украина", "", "Київ", "Київ"},
            "0441234567",
            LinesUp::Both,
            "Номер 380441234567" + internet},
           {{"Украина", "", "Київ", "Київ"},
            "00441234567",
            LinesUp::Both,
            "Номер 810441234567" + internet},
       }) {
    SCOPED_TRACE(c.place.Name() + ": " + c.typed);
    PlayerRig rig{c.place.Plan()};
    EXPECT_TRUE(rig.log.empty()) << rig.log.front();
    rig.player.SetLines(c.lines);
    rig.player.NumberChanged(std::string(c.typed) + "#");
    EXPECT_EQ(rig.shown.line2, c.shown);
  }
}

// An international number dialled key by key, as the routing page's note says to dial it, in
// every shipped plan that has one: no long-distance rule takes it on the way (the keypad stays
// open at every key), and once it ends the international rule sends it over the Internet with the
// operator's international prefix in place of the plan's own.
TEST(ShippedDialCodes, AnInternationalNumberDialledKeyByKeyTakesTheInternationalRule) {
  const std::string moscow = kMoscowArea;
  struct Case {
    ShippedPlace place;
    const char* typed;
    const char* rule;
  };
  for (const Case& c : std::vector<Case>{
           {{"Россия", "_Основной", moscow, "Москва (495)"}, "81049301234567", "<810>x."},
           {{"Россия", "_Основной", "Санкт-Петербург", "Санкт-Петербург"},
            "81049301234567",
            "<810>x."},
           {{"Россия", "_Основной", moscow, "Москва (11-значный набор)"},
            "81049301234567",
            "<810>x."},
           {{"Россия", "_Сокращённый", moscow, "Москва (495)"}, "1049301234567", "<10>x."},
           {{"Беларусь", "", "Минская", "Минск"}, "81049301234567", "<810>x."},
           {{"Казахстан", "", "Карагандинская", "Караганда"}, "81049301234567", "<810>x."},
           {{"Украина", "", "Київ", "Київ"}, "0049301234567", "<00>x."},
       }) {
    SCOPED_TRACE(c.place.Name() + ": " + c.typed);
    PlayerRig rig{c.place.Plan()};
    EXPECT_TRUE(rig.log.empty()) << rig.log.front();
    // The keypad must stay open after every key. A lock would mean a long-distance rule took the
    // number before it ended.
    for (const char key : std::string(c.typed)) {
      rig.Press(std::string(1, key));
      ASSERT_FALSE(rig.keypadLocked) << "decided at \"" << rig.text << "\": " << rig.shown.line2;
    }
    // Traced for the shortened variant: "<10>x." drops the marked digits "10" from 1049301234567
    // and the operator's 810 goes in front, so every plan ends with the same number,
    // 81049301234567.
    ASSERT_TRUE(rig.player.MatchedRule());
    EXPECT_EQ(rig.player.MatchedRule()->Rule, c.rule);
    // The international rule can still grow, so the decision waits for the extra wait, fired here
    // by hand.
    rig.FireMore();
    EXPECT_EQ(rig.shown,
              (PlayerMessages{kFound, "Номер 81049301234567 будет направлен через Интернет.", "",
                              false}));
  }
}

// The slots the writer fills for those plans carry the same numbers: the trunk prefix marked for
// the gateway to drop, the city line's substitution putting it back, the operator's own on the
// Internet side.
TEST(ShippedDialCodes, TheSlotsOfTheTrunkPrefixRules) {
  // Lists each candidate with its primary and reserve route and substitution, read from the lines
  // PolicyCommands writes for the shipped plan. Going by the writer test's lines, 1 is PSTN, 2 is
  // SIP and 0 is DROP.
  const std::string moscow = "Москва и населенные пункты с московскими номерами";
  struct Case {
    const char* variant;
    const char* city;
    const char* candidate;
    const char* primary;  // route and substitution as the lines write them
    const char* second;
  };
  for (const Case& c : std::vector<Case>{
           {"_Основной", "Москва (495)", "<8>[02-9]xxxxxxxxx", "2 7", "0 \"\""},
           {"_Основной", "Москва (495)", "<810>x.", "2 810", "0 \"\""},
           {"_Основной", "Москва (495)", "<8>499xxxxxxx", "1 8", "2 7"},
           {"_Основной", "Москва (11-значный набор)", "<8>49[59]xxxxxxx", "1 8", "2 7"},
           {"_Сокращённый", "Москва (495)", "<8>495xxxxxxx", "1 8", "2 7"},
           {"_Сокращённый", "Москва (495)", "<10>x.", "2 810", "0 \"\""},
       }) {
    SCOPED_TRACE(std::string(c.variant) + " / " + c.city + ": " + c.candidate);
    const TVOGSIP plan = ShippedPlan("Россия", c.variant, moscow, c.city, "7", "810");
    const std::vector<std::string> lines =
        dialplan::PolicyCommands(plan.Rules.Items(), "R-5301VL-Q1", 0).lines;
    const std::string policy = "voice config outcallpolicy ";
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(policy + "candidatenum ") &&
             line.ends_with(std::string(" ") + c.candidate);
    });
    ASSERT_NE(at, lines.end());
    // "candidatenum " is 13 characters, so the slot number lies between it and a space plus the
    // candidate. For example, "…candidatenum 19 <8>499xxxxxxx" leaves "19".
    const std::string slot = at->substr(
        policy.size() + 13, at->size() - policy.size() - 13 - std::string(c.candidate).size() - 1);
    const auto routeAndSubst = [&](const char* route, const char* subst) {
      const std::string r = policy + route + " " + slot + " ";
      const std::string t = policy + subst + " " + slot + " ";
      // The search starts at the candidate's own line, because each slot's route and substitution
      // lines follow its candidatenum line. Both searches match the slot number with a trailing
      // space, so slot 2 cannot match slot 20.
      const auto routeLine =
          std::find_if(at, lines.end(), [&](const auto& l) { return l.starts_with(r); });
      const auto substLine =
          std::find_if(at, lines.end(), [&](const auto& l) { return l.starts_with(t); });
      // A missing line gives "missing" rather than an end iterator, so the comparison below fails
      // readably.
      if (routeLine == lines.end() || substLine == lines.end()) return std::string("missing");
      return routeLine->substr(r.size()) + " " + substLine->substr(t.size());
    };
    EXPECT_EQ(routeAndSubst("primaryroute", "primarysubsti"), c.primary);
    EXPECT_EQ(routeAndSubst("secondroute", "secondsubsti"), c.second);
  }
}

}  // namespace
