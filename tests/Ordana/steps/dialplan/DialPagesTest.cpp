// The dial-code and call routing pages and their decisions over the shipped DialCodes.xml on an
// offscreen page host: the texts and checks as tables, the decisions as one table, the lists as
// the sample file fills and sorts them (the plan variant that sorts second pinned), a database
// that cannot be read, the typed city code through its check and back, and the two routing pages
// as two parameter sets of one page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <functional>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/dialplan/CallRoutePage.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/StepRig.h"

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace dial_pages_test {

using dialpages::TypedCode;

// ---- The texts and checks

TEST(DialTypeReply, TheConsolesNumberingBecomesThePlans) {
  // Each case gives the console's reply, the plan's value before the reply and the value expected
  // after it. As the rows show, the console's 1 becomes the plan's 2 and its 2 becomes the plan's
  // 1. A reply without the line, an empty reply or a console value of 3 leaves the value it was
  // given, so current 1 with "= 3" stays 1.
  const struct {
    const char* reply;
    uint8_t current, expected;
  } cases[] = {
      {"spVoicePSTN->dialingType = 0\r\nVG-10> ", 1, 0},  // auto
      {"spVoicePSTN->dialingType = 1", 0, 2},             // tone
      {"x\r\nspVoicePSTN->dialingType = 2\r\n", 0, 1},    // pulse
      {"unknown command", 2, 2},
      {"", 0, 0},
      {"spVoicePSTN->dialingType = 3", 1, 1},
  };
  // The reply is streamed after a failure so the failing row can be told apart from the others.
  for (const auto& c : cases)
    EXPECT_EQ(dialpages::DialTypeOfReply(c.reply, c.current), c.expected) << c.reply;
}

TEST(TypedCodeCheck, BlanksAndDashesGoThenDigitsOnly) {
  // Result 0 means the code is good, 1 that nothing is left once blanks and dashes go, and 2 any
  // other fault. On 0 the code comes back cleaned, as " 4-95 " gives "495". On 2 it comes back as
  // typed, as "49a" does. A tab is no blank, so "4\t95" fails. A leading zero stays, as in "017".
  // Eleven nines fail as well, though they are all digits.
  const struct {
    const char* typed;
    const char* code;
    int32_t result;
  } cases[] = {
      {" 4-95 ", "495", 0},  {"4 9-5", "495", 0},
      {"", "", 1},           {" - ", "", 1},
      {"49a", "49a", 2},     {"+495", "+495", 2},
      {"$1F", "$1F", 2},     {"0x12", "0x12", 2},
      {"1e3", "1e3", 2},     {"99999999999", "99999999999", 2},
      {"4\t95", "4\t95", 2}, {"017", "017", 0},
  };
  for (const auto& c : cases) {
    // The check is called once per row, and both the code and the result it returns are compared.
    const TypedCode checked = dialpages::CheckTypedCode(c.typed);
    EXPECT_EQ(checked.code, c.code) << c.typed;
    EXPECT_EQ(checked.result, c.result) << c.typed;
  }
}

TEST(TypedCodeCheck, AccessCodesNameTheirFirstFault) {
  // Each case gives both typed codes, the number of the first fault and both strings as the check
  // leaves them. The rows show 1 for an empty long-distance code, 2 for one that is not digits, 3
  // for an empty international code and 4 for one that is not digits. "8a" with an empty
  // international code gives 2, not 3, so the long-distance code is judged in full first.
  const struct {
    const char *longDistance, *international;
    int32_t check;
    const char *cleanLong, *cleanWorld;
  } cases[] = {
      {" 8 ", "1-0", 0, "8", "10"}, {"", "10", 1, "", "10"},   {"8a", "", 2, "8a", ""},
      {"8", "", 3, "8", ""},        {"8", "1x", 4, "8", "1x"},
  };
  for (const auto& c : cases) {
    // The check writes its cleaned codes back through its arguments, so each row works on its own
    // copies of the literals.
    std::string longDistance = c.longDistance, international = c.international;
    EXPECT_EQ(dialpages::CheckAccessCodes(longDistance, international), c.check)
        << c.longDistance << "|" << c.international;
    // Good codes come back cleaned, as " 8 " gives "8" and "1-0" gives "10". A code that fails
    // stays as typed, as "8a" and "1x" do.
    EXPECT_EQ(longDistance, c.cleanLong);
    EXPECT_EQ(international, c.cleanWorld);
  }
}

TEST(TypedCodeCheck, ACityCodeIsTooLongByItsCountry) {
  // Belarus allows four digits and Russia five, so "12345" is too long only for Belarus.
  EXPECT_TRUE(dialpages::CityCodeTooLong("Беларусь", "12345"));
  EXPECT_FALSE(dialpages::CityCodeTooLong("Беларусь", "1234"));
  EXPECT_FALSE(dialpages::CityCodeTooLong("Россия", "12345"));
  EXPECT_TRUE(dialpages::CityCodeTooLong("Россия", "123456"));
  // Blanks are dropped before counting, so " 12 345 " counts five characters for Kazakhstan. A
  // dash is counted, so "1-234" is five characters and too long for Ukraine.
  EXPECT_FALSE(dialpages::CityCodeTooLong("Казахстан", " 12 345 ")) << "blanks do not count";
  EXPECT_TRUE(dialpages::CityCodeTooLong("Украина", "1-234")) << "dashes do";
}

TEST(DialPlaces, ByLocationAndByThePickedCountry) {
  // A location id picks a place of the database. Id 203 lands on Moscow's 495 city, and 244 gives
  // the country "---".
  EXPECT_EQ(dialpages::PlaceOfLocation(203).city, "Москва (495)");
  EXPECT_EQ(dialpages::PlaceOfLocation(137).area, "Населенные пункты республиканского подчинения");
  EXPECT_EQ(dialpages::PlaceOfLocation(244).country, "---");
  EXPECT_EQ(dialpages::PlaceOfCountry("Беларусь").city, "Минск");
  EXPECT_EQ(dialpages::PlaceOfCountry("Украина").area, "Київ");
  // A country the database does not list, such as Poland, falls back to Russia's place.
  EXPECT_EQ(dialpages::PlaceOfCountry("Польша").country, "Россия");
}

// The lists start on the user's country, and on Russia's capital where the location names no
// country of the database: never on whichever country sorts first.
TEST(DialPlaces, TheListsStartOnTheUsersCountryElseRussia) {
  // Ids 244 and 0 name no country of the database, so both start on Russia, as the comment above
  // says.
  const struct {
    int geoId;
    const char* country;
  } cases[] = {{203, "Россия"}, {29, "Беларусь"}, {241, "Украина"}, {244, "Россия"}, {0, "Россия"}};
  for (const auto& c : cases)
    EXPECT_EQ(dialpages::PresetPlace(c.geoId).country, c.country) << c.geoId;
  // The fallback place is the capital's 495 city, not the first city in sort order.
  EXPECT_EQ(dialpages::PresetPlace(0).city, "Москва (495)");
}

// The placeholders take the prefixes the plan's long-distance rules dial with; without such
// rules a variant that is a prefix, else "8" and "8-10". A variant's name is never put in.
TEST(RouteNote, ThePlaceholdersTakeThePlansPrefixes) {
  // The helper turns each text into a long-distance rule and adds one local rule. That rule's
  // "<7>" must not be taken as a prefix.
  const auto rules = [](std::vector<std::string> texts) {
    std::vector<TRuleRec> list;
    for (const std::string& text : texts) list.push_back({.Rule = text, .Rtype = kRuleLong});
    list.push_back({.Rule = "<7>xxx", .Rtype = kRuleLocal});  // no long-distance rule
    return dialpages::PlanAccessPrefixes(list);
  };
  // The note holds each placeholder once, as the routing pages' texts do.
  const char* const note = "Междугородный номер набирайте после [D1], международный — после [D2].";
  // Traced from the rows: "<8>" with "<810>" gives 8 and 8-10, "<8>" with "<10>" gives 8 and 10,
  // and "<0>" with "<00>" gives 0 and 0-0. The variant "_7" with no rules gives 7 and 7-0. Only
  // the first [D1] and the first [D2] are replaced. A rule without angle brackets, such as
  // "8xxxxxxxxxx", yields no prefix, so the defaults show.
  const struct {
    const char* text;
    const char* variant;
    dialpages::AccessPrefixes prefixes;
    const char* shown;
  } cases[] = {
      {"межгород: [D1], за рубеж: [D2]", "", {}, "межгород: 8, за рубеж: 8-10"},
      {"межгород: [D1], за рубеж: [D2]", "_7", {}, "межгород: 7, за рубеж: 7-0"},
      {"[D2] [D1]", "_Сокращённый", {}, "8-10 8"},
      {"[D1] [D1] [D2] [D2]", "", {}, "8 [D1] 8-10 [D2]"},
      {"без подстановок", "_7", {}, "без подстановок"},
      {note, "_Основной", rules({"<8>xxxxxxxxxx", "<810>x."}),
       "Междугородный номер набирайте после 8, международный — после 8-10."},
      {note, "_Сокращённый", rules({"<8>xxxxxxxxxx", "<10>x."}),
       "Междугородный номер набирайте после 8, международный — после 10."},
      {note, "", rules({"<0>xxxxxxxxx", "<00>x."}),
       "Междугородный номер набирайте после 0, международный — после 0-0."},
      {note, "", rules({"<80>xxxxxxxxx", "<810>x."}),
       "Междугородный номер набирайте после 80, международный — после 8-10."},
      {note, "_Сокращённый", rules({"8xxxxxxxxxx"}),
       "Междугородный номер набирайте после 8, международный — после 8-10."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dialpages::RouteNote(QString::fromUtf8(c.text), c.variant, c.prefixes),
              QString::fromUtf8(c.shown))
        << c.text << c.variant;
}

TEST(RouteNote, TheTitleLineNamesTheCityAndItsCodes) {
  // The line starts with a newline and drops the bracketed part of the city's name. It then lists
  // the main code and then the others, joined by ", ". "Город(1)" loses its "(1)" even with no
  // blank before the bracket.
  EXPECT_EQ(dialpages::CityTitleLine({"Москва (495)", "495", {"499"}}),
            "\n(Москва, телефонный код: 495, 499)");
  EXPECT_EQ(dialpages::CityTitleLine({"Минск", "17", {}}), "\n(Минск, телефонный код: 17)");
  EXPECT_EQ(dialpages::CityTitleLine({"Город(1)", "1", {"2", "3"}}),
            "\n(Город, телефонный код: 1, 2, 3)");
}

// ---- The rig: the shipped dial-code file, the family's stores and plan

struct DialRig : StepRig {
  // The shipped database is copied next to the program the pages look in. Both store families are
  // kept in the services, and every language text reads back as "<key>" so a test can see which
  // key a page used. Message boxes are recorded rather than shown. The host window is shown and
  // made active so that focus and the key clicks of QTest reach its editors.
  DialRig() {
    QFile::copy(QString(build_paths::kProgramDir) + "/DialCodes.xml",
                ProgramDir() + "DialCodes.xml");
    Services().familyStores.Keep(SipAdapterStores::kFamily, CreateSipAdapterStores(Services()));
    Services().familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(Services()));
    Services().languageText = [](const QString& key) { return "<" + key + ">"; };
    Services().messages = &messages;
    QWidget& window = Pages().HostWindow();
    window.show();
    QApplication::setActiveWindow(&window);
  }
  // The plan object lives in the setup, and the pages and decisions read and write it, so tests
  // arrange and check state through it.
  TVOGSIP& Plan() { return *Setup().VoipSip; }
  template <class Page>
  Page& Show(const char* type, const std::vector<std::string>& outcomes = {"NEXT"}) {
    const StepRun run = Run(type, outcomes);
    auto* page = dynamic_cast<Page*>(run.step);
    if (!page) throw std::runtime_error(std::string(type) + " was not built: " + run.error);
    return *page;
  }
  // Apply is called as Next would call it, which makes the page store its controls into the plan.
  void Leave(TStep& page) {
    bool proceed = true;
    page.Apply(nullptr, proceed);
  }
  // An empty string stands for "no note": a missing or hidden note panel reads as empty even if
  // its label still holds older text.
  QString Note() {
    const NotePanels& notes = Pages().Notes();
    return notes.NotePanel && !notes.NotePanel->isHidden() ? notes.NoteLabel->text() : QString();
  }
  // Collects the text of each message box a page opens, so the unreadable-database test can count
  // them and read them.
  RecordingMessageBox messages;
};

// The box's texts in its own order, to compare with the expected sort or file order.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Picks an item as the user does (the box's activation).
void Pick(QComboBox* box, const QString& text) {
  // On a missing item the assertion leaves only this helper, and the failure names the text that
  // was sought.
  const int at = box->findText(text);
  ASSERT_GE(at, 0) << text.toStdString();
  // setCurrentIndex alone emits currentIndexChanged but not activated. The explicit activated
  // signal is what a user's pick adds, and the pages react to it.
  box->setCurrentIndex(at);
  emit box->activated(at);
}

// The first area of Russia in the shipped file once the list is sorted.
const QString kMoscowArea = "Москва и населенные пункты с московскими номерами";

// ---- The decisions

struct DecisionCase {
  // The name doubles as the test's parameter name, so it must be a valid identifier without
  // blanks.
  const char* name;
  const char* type;
  // arrange prepares the plan before the step runs; check then reads what the decision left in it
  // and does nothing by default.
  std::function<void(TVOGSIP&)> arrange;
  const char* outcome;
  std::function<void(const TVOGSIP&)> check = [](const TVOGSIP&) {};
};

void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

class DialDecisions : public ::testing::TestWithParam<DecisionCase> {};

// Each case gets a fresh rig, so no plan state carries over between cases.
TEST_P(DialDecisions, NameTheOutcomeOfTheirRule) {
  const DecisionCase& c = GetParam();
  DialRig rig;
  c.arrange(rig.Plan());
  // All outcome names any of these decisions uses are offered, so the run can report whichever one
  // the rule picks.
  const StepRun run = rig.Run(c.type, {"Next", "Manual", "Error", "Yes", "No"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  c.check(rig.Plan());
}

// The step types of the decisions under test: the manual-codes choice, the typed-code check, the
// need for access codes, the access-code choice and the access-code check.
const char* const kCh1Codes = "vog_sip_sa_ch1_dial_codes_manual";
const char* const kCh2Codes = "vog_sip_sa_ch2_dial_codes_manual";
const char* const kNeedLdi = "vog_sip_is_need_dial_ldi";
const char* const kCh1Ldi = "vog_sip_sa_ch1_dial_ldi_manual";
const char* const kCh2Ldi = "vog_sip_sa_ch2_dial_ldi_manual";

// The check is set to 9, a value no check returns, so a case can see whether the decision rewrote
// it. NoCountryChosen expects it untouched.
void TypedCity(TVOGSIP& plan, const char* code) {
  plan.CountryCode = 7;
  plan.CityCode = code;
  plan.CityCodeCheck = 9;
}

void Codes(TVOGSIP& plan, const char* longDistance, const char* international) {
  plan.LongDistanceCode = longDistance;
  plan.InternationalCode = international;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DialDecisions,
    ::testing::Values(
        DecisionCase{"CodesTyped", kCh1Codes, [](TVOGSIP& p) { p.ManualCodes = true; }, "Manual"},
        DecisionCase{"CodesFromTheLists", kCh1Codes, [](TVOGSIP& p) { p.ManualCodes = false; },
                     "Next"},
        DecisionCase{"CodeWithBlanksAndDashes", kCh2Codes,
                     [](TVOGSIP& p) { TypedCity(p, " 4-95 "); }, "Next",
                     [](const TVOGSIP& p) {
                       // A good code is stored back cleaned, and the check becomes 0.
                       EXPECT_EQ(p.CityCode, "495");
                       EXPECT_EQ(p.CityCodeCheck, 0);
                     }},
        DecisionCase{"CodeWithALetter", kCh2Codes, [](TVOGSIP& p) { TypedCity(p, "49a"); }, "Error",
                     [](const TVOGSIP& p) { EXPECT_EQ(p.CityCodeCheck, 2); }},
        DecisionCase{"CodeWithASign", kCh2Codes, [](TVOGSIP& p) { TypedCity(p, "+495"); }, "Error",
                     [](const TVOGSIP& p) { EXPECT_EQ(p.CityCodeCheck, 2); }},
        DecisionCase{"CodeTooLargeForANumber", kCh2Codes,
                     [](TVOGSIP& p) { TypedCity(p, "99999999999"); }, "Error",
                     [](const TVOGSIP& p) { EXPECT_EQ(p.CityCodeCheck, 2); }},
        DecisionCase{"CodeOfBlanks", kCh2Codes, [](TVOGSIP& p) { TypedCity(p, "  "); }, "Error",
                     [](const TVOGSIP& p) {
                       // A code of blanks cleans to nothing: the result is 1 and the stored code
                       // is emptied.
                       EXPECT_EQ(p.CityCodeCheck, 1);
                       EXPECT_EQ(p.CityCode, "");
                     }},
        DecisionCase{"NoCountryChosen", kCh2Codes,
                     [](TVOGSIP& p) {
                       TypedCity(p, "495");
                       // Country 0 counts as no country chosen. The decision answers Error without
                       // running the code check, as the untouched 9 and "495" show.
                       p.CountryCode = 0;
                     },
                     "Error",
                     [](const TVOGSIP& p) {
                       EXPECT_EQ(p.CityCodeCheck, 9) << "the check is not changed";
                       EXPECT_EQ(p.CityCode, "495");
                     }},
        DecisionCase{"CountryFromTheList", kNeedLdi, [](TVOGSIP& p) { p.CountryFromList = true; },
                     "Yes"},
        DecisionCase{"CountryNotFromTheList", kNeedLdi,
                     [](TVOGSIP& p) { p.CountryFromList = false; }, "No"},
        DecisionCase{"AccessCodesTyped", kCh1Ldi, [](TVOGSIP& p) { p.AccessCodesManual = true; },
                     "Manual"},
        DecisionCase{"CarrierFromTheList", kCh1Ldi, [](TVOGSIP& p) { p.AccessCodesManual = false; },
                     "Next"},
        DecisionCase{"AccessCodesGood", kCh2Ldi, [](TVOGSIP& p) { Codes(p, "8 ", "8-10"); }, "Next",
                     [](const TVOGSIP& p) {
                       // "8 " and "8-10" pass as cleaned codes, and the international one is
                       // stored without its dash.
                       EXPECT_EQ(p.AccessCodeCheck, 0);
                       EXPECT_EQ(p.InternationalCode, "810");
                     }},
        DecisionCase{"LongDistanceCodeEmpty", kCh2Ldi, [](TVOGSIP& p) { Codes(p, "", "10"); },
                     "Error", [](const TVOGSIP& p) { EXPECT_EQ(p.AccessCodeCheck, 1); }},
        DecisionCase{"InternationalCodeWrong", kCh2Ldi, [](TVOGSIP& p) { Codes(p, "8", "1\r0"); },
                     "Error", [](const TVOGSIP& p) { EXPECT_EQ(p.AccessCodeCheck, 4); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The carrier decision asks the rig for a pause of 1000 ms before it answers.
TEST(DialDecisionsWait, TheCarrierDecisionPausesASecond) {
  DialRig rig;
  EXPECT_EQ(rig.Run(kCh1Ldi, {"Next", "Manual"}).waits, std::vector<int>{1000});
}

// ---- The dial-code page

TEST(DialCodesPage, FillsAndSortsTheListsAndTakesTheSecondVariant) {
  DialRig rig;
  // Location 203 starts the lists on Russia and on the capital's 495 city.
  rig.Setup().GeoNation = 203;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES>("vog_sip_dial_codes");
  // The countries, areas and cities come sorted, not in file order.
  EXPECT_EQ(Items(page.cbVOGSIP_COUNTRY),
            (QStringList{"Беларусь", "Казахстан", "Россия", "Украина"}));
  EXPECT_EQ(page.cbVOGSIP_COUNTRY->currentText(), "Россия");
  EXPECT_EQ(Items(page.cbVOGSIP_AREA),
            (QStringList{kMoscowArea, "Московская область", "Санкт-Петербург"}));
  EXPECT_EQ(page.cbVOGSIP_AREA->currentText(), kMoscowArea);
  EXPECT_EQ(Items(page.cbVOGSIP_CITY),
            (QStringList{"Зеленоград", "Москва (11-значный набор)", "Москва (495)"}));
  EXPECT_EQ(page.cbVOGSIP_CITY->currentText(), "Москва (495)");
  // The file lists "Основной" first; the sorted list has it first too, so the other is taken.
  EXPECT_FALSE(page.cbVOGSIP_CODE->isHidden());
  EXPECT_EQ(Items(page.cbVOGSIP_CODE), (QStringList{"Основной", "Сокращённый"}));
  EXPECT_EQ(page.cbVOGSIP_CODE->currentText(), "Сокращённый");
  EXPECT_EQ(rig.Plan().PlanVariant, "_Сокращённый");
  // Next is on once the database has been read and a place is chosen.
  EXPECT_TRUE(rig.View().nextEnabled);

  // Each pick of a variant is stored at once as the plan variant, with a leading underscore.
  Pick(page.cbVOGSIP_CODE, "Основной");
  EXPECT_EQ(rig.Plan().PlanVariant, "_Основной");
  Pick(page.cbVOGSIP_AREA, "Московская область");
  // Picking an area refills the city list with that area's cities only, sorted.
  EXPECT_EQ(Items(page.cbVOGSIP_CITY), (QStringList{"Коломна", "Подольск", "Серпухов"}));
  Pick(page.cbVOGSIP_CITY, "Подольск");
  // Leaving stores the chosen country, area and city with its code and its other codes, and turns
  // manual codes off.
  rig.Leave(page);
  const TVOGSIP& plan = rig.Plan();
  EXPECT_FALSE(plan.ManualCodes);
  EXPECT_EQ(plan.Country.Name, "Россия");
  EXPECT_EQ(plan.Country.CountryCode, 7);
  EXPECT_EQ(plan.Area.Name, "Московская область");
  EXPECT_EQ(plan.City.Name, "Подольск");
  EXPECT_EQ(plan.City.CityCode, "4967");
  EXPECT_EQ(plan.City.Codes, std::vector<std::string>{"496"});
}

TEST(DialCodesPage, ACountryOfOnePlanHidesTheVariantsAndTakesItsDefaultPlace) {
  // Belarus has one plan, so the variant box and its label are hidden and the variant is empty.
  // The area and city jump to the country's default place, the same one PlaceOfCountry gives.
  DialRig rig;
  rig.Setup().GeoNation = 203;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES>("vog_sip_dial_codes");
  Pick(page.cbVOGSIP_COUNTRY, "Беларусь");
  EXPECT_TRUE(page.cbVOGSIP_CODE->isHidden());
  EXPECT_TRUE(page.laVOGSIP_CODE->isHidden());
  EXPECT_EQ(rig.Plan().PlanVariant, "");
  EXPECT_EQ(page.cbVOGSIP_AREA->currentText(), "Минская");
  EXPECT_EQ(page.cbVOGSIP_CITY->currentText(), "Минск");
}

TEST(DialCodesPage, StartsOnThePlansOwnChoiceAndTheBoxTurnsTheListsOff) {
  // Location 29 would start on Belarus, but the plan's own stored country, area and city win.
  DialRig rig;
  rig.Setup().GeoNation = 29;
  TVOGSIP& plan = rig.Plan();
  plan.Country = {"Украина", 380};
  plan.Area = {"Київська"};
  plan.City = {"Біла Церква", "4563", {}};
  plan.ManualCodes = true;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES>("vog_sip_dial_codes");
  EXPECT_EQ(page.cbVOGSIP_COUNTRY->currentText(), "Украина");
  EXPECT_EQ(page.cbVOGSIP_AREA->currentText(), "Київська");
  EXPECT_EQ(page.cbVOGSIP_CITY->currentText(), "Біла Церква");
  // With manual codes on, the lists are shown but disabled; clicking the box turns the option off
  // and enables them.
  EXPECT_TRUE(page.cbVOGSIP_MANUAL->isChecked());
  EXPECT_FALSE(page.cbVOGSIP_CITY->isEnabled());
  page.cbVOGSIP_MANUAL->click();
  EXPECT_TRUE(page.cbVOGSIP_COUNTRY->isEnabled());
  Pick(page.cbVOGSIP_CITY, "Бровари");
  rig.Leave(page);
  // A city picked from the lists ends manual codes and replaces the stored city.
  EXPECT_FALSE(plan.ManualCodes);
  EXPECT_EQ(plan.City.Name, "Бровари");
}

TEST(DialCodesPage, AnUnreadableDatabaseIsNamedAndNextStaysOff) {
  // Three bad databases: a missing file, cut-off XML, and XML whose root is not the expected one.
  for (const char* text : {"", "<Countries><Country Name=", "<Other/>"}) {
    DialRig rig;
    const QString file = rig.ProgramDir() + "DialCodes.xml";
    QFile::remove(file);
    // An empty text only removes the file, so that row is the missing file.
    if (*text) std::ofstream(file.toStdString()) << text;
    auto& page = rig.Show<TVOG_SIP_DIAL_CODES>("vog_sip_dial_codes");
    // One message per page start names the file's path.
    ASSERT_EQ(rig.messages.shown.size(), 1u) << text;
    EXPECT_TRUE(rig.messages.shown[0].contains(file)) << rig.messages.shown[0].toStdString();
    EXPECT_EQ(page.cbVOGSIP_COUNTRY->count(), 0);
    EXPECT_EQ(page.cbVOGSIP_AREA->count(), 0);
    EXPECT_EQ(page.cbVOGSIP_CITY->count(), 0);
    EXPECT_FALSE(rig.View().nextEnabled) << text;
    page.cbVOGSIP_MANUAL->click();
    EXPECT_FALSE(rig.View().nextEnabled) << "typing the code needs the countries too";
    // Next is forced on before the manual page starts, so its being off afterwards shows that the
    // manual page turned it off itself.
    rig.View().nextEnabled = true;
    auto& manual = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
    EXPECT_EQ(manual.cbVOGSIP_COUNTRY->count(), 0);
    EXPECT_FALSE(rig.View().nextEnabled) << "the manual page has no country to offer";
  }
}

// ---- The manual code page and its check

TEST(DialCodesManualPage, ShownFirstItReadsTheDatabaseInFileOrder) {
  // Location 29 starts on Belarus, which has one plan, so the variant box stays hidden.
  DialRig rig;
  rig.Setup().GeoNation = 29;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  // Shown first, the manual page builds the dial-plan store's data itself, without the list page
  // running before it.
  EXPECT_NE(rig.Services().familyStores.Of<DialPlanStores>().Telecom, nullptr);
  // Here the countries come in the file's order; this list happens to be alphabetical as well.
  EXPECT_EQ(Items(page.cbVOGSIP_COUNTRY),
            (QStringList{"Беларусь", "Казахстан", "Россия", "Украина"}));
  EXPECT_EQ(page.cbVOGSIP_COUNTRY->currentText(), "Беларусь");
  EXPECT_TRUE(page.cbVOGSIP_CODE->isHidden());
  EXPECT_TRUE(rig.View().nextEnabled);

  // Five digits are too many for Belarus, not for Russia.
  page.edCITY_CODE->setFocus();
  // Typing goes through the editor's key handling, so the length check runs on each change.
  QTest::keyClicks(page.edCITY_CODE, "12345");
  EXPECT_EQ(rig.Note(), QString::fromUtf8(dialpages::kCityCodeTooLong));
  // Changing the country runs the length check again: five digits fit Russia, so the note goes.
  // The variant box is filled and takes the second variant, as the list page does.
  Pick(page.cbVOGSIP_COUNTRY, "Россия");
  EXPECT_EQ(rig.Note(), "");
  EXPECT_EQ(Items(page.cbVOGSIP_CODE), (QStringList{"Основной", "Сокращённый"}));
  EXPECT_EQ(rig.Plan().PlanVariant, "_Сокращённый");
}

TEST(DialCodesManualPage, ACodeOfAListedCityBecomesThatCity) {
  // The plan starts as typed codes whose country is not from the list.
  DialRig rig;
  rig.Setup().GeoNation = 203;
  TVOGSIP& plan = rig.Plan();
  plan.ManualCodes = true;
  plan.CountryFromList = false;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  // "4967" is the code of a listed city, so leaving makes the plan point at that city and its
  // country and area, with manual codes off.
  page.edCITY_CODE->setText("4967");
  rig.Leave(page);
  EXPECT_TRUE(plan.CountryFromList);
  EXPECT_EQ(plan.Country.Name, "Россия");
  EXPECT_EQ(plan.CountryCode, 7);
  EXPECT_FALSE(plan.ManualCodes);
  EXPECT_EQ(plan.Area.Name, "Московская область");
  EXPECT_EQ(plan.City.Name, "Подольск");

  // Back on the page, a code no city has is the plan's again.
  auto& again = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  // With the dash, "49-67" matches no listed code as typed, so the plan keeps it as a typed code,
  // unchanged.
  again.edCITY_CODE->setText("49-67");
  rig.Leave(again);
  EXPECT_TRUE(plan.ManualCodes);
  EXPECT_EQ(plan.GetCityCode(), "49-67");
}

TEST(DialCodesManualPage, AFailedCheckShowsWhatWasWrongThenTheCleanedCodeGoesOn) {
  DialRig rig;
  rig.Setup().GeoNation = 203;
  rig.Plan().ManualCodes = true;
  auto& page = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  EXPECT_EQ(rig.Note(), "");
  // Leaving stores "49a" untouched; only the decision's check then finds the letter and answers
  // Error.
  page.edCITY_CODE->setText("49a");
  rig.Leave(page);
  EXPECT_EQ(rig.Run(kCh2Codes, {"Next", "Error"}).outcome, std::optional<std::string>("Error"));

  auto& again = rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  // The failed check (result 2) shows its note when the page comes back, and the editor keeps the
  // faulty text.
  EXPECT_EQ(rig.Note(), "Телефонный код задан неверно!");
  EXPECT_EQ(again.edCITY_CODE->text(), "49a");
  again.edCITY_CODE->setText(" 4-95 ");
  rig.Leave(again);
  EXPECT_TRUE(rig.Plan().ManualCodes) << "\" 4-95 \" is no listed code as typed";
  // The decision cleans " 4-95 " to "495" and passes it.
  EXPECT_EQ(rig.Run(kCh2Codes, {"Next", "Error"}).outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.Plan().GetCityCode(), "495");

  // A check of 1 means no code was given, and it shows its own note.
  rig.Plan().CityCodeCheck = 1;
  rig.Show<TVOG_SIP_DIAL_CODES_MANUAL>("vog_sip_dial_codes_manual");
  EXPECT_EQ(rig.Note(), "Телефонный код не задан!");
}

// ---- The routing pages: one page, two parameter sets

struct RouteCase {
  // The step type and the language key of its note, the plan fields the page writes, the line each
  // page starts on with a fresh plan, and whether the title names the city.
  const char* type;
  const char* noteKey;
  // Member pointers, so one test body reads and writes the route and reserve of either page.
  uint8_t TVOGSIP::*route;
  bool TVOGSIP::*reserve;
  bool startsOnInternet;  // with the plan's first values
  bool namesCity;
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.type; }

class CallRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(CallRoutes, StartOnThePlanAndStoreTheChosenLineWithItsOwnReserve) {
  const RouteCase& c = GetParam();
  DialRig rig;
  // Only this page's note key gets a text with both placeholders; c stays valid because GetParam's
  // value outlives the test.
  rig.Services().languageText = [&c](const QString& key) {
    return key == c.noteKey ? QString("Межгород: [D1], за рубеж: [D2]") : "<" + key + ">";
  };
  TVOGSIP& plan = rig.Plan();
  plan.City = {"Москва (495)", "495", {"499"}};
  // Variant "_7" makes the placeholders read 7 and 7-0, as in RouteNote's rows.
  plan.PlanVariant = "_7";
  auto& page = rig.Show<CallRoutePage>(c.type);
  const QString title = rig.View().TitleLineText(TitleLine::StepName);

  // The local page starts on the city line with its reserve ticked; the long-distance page starts
  // on the Internet with no reserve.
  EXPECT_EQ(page.rbInternet->isChecked(), c.startsOnInternet);
  EXPECT_EQ(page.rbCity->isChecked(), !c.startsOnInternet);
  // The first plan: local calls keep a reserve, long-distance ones do not.
  EXPECT_EQ(page.cbCityReserve->isChecked(), !c.startsOnInternet);
  EXPECT_FALSE(page.cbInternetReserve->isChecked());
  // Only the reserve box of the chosen line is enabled.
  EXPECT_EQ(page.cbCityReserve->isEnabled(), !c.startsOnInternet);
  EXPECT_EQ(page.cbInternetReserve->isEnabled(), c.startsOnInternet);
  EXPECT_EQ(rig.Note(), "Межгород: 7, за рубеж: 7-0");
  EXPECT_EQ(title.endsWith("\n(Москва, телефонный код: 495, 499)"), c.namesCity)
      << title.toStdString();

  // The Internet without its reserve, whatever the city box shows.
  page.rbCity->click();
  page.cbCityReserve->setChecked(true);
  page.rbInternet->click();
  EXPECT_FALSE(page.cbCityReserve->isEnabled());
  EXPECT_TRUE(page.cbInternetReserve->isEnabled());
  page.cbInternetReserve->setChecked(false);
  rig.Leave(page);
  // Route 1 is the Internet and 0 the city line, as these two halves show.
  EXPECT_EQ(plan.*c.route, 1);
  EXPECT_FALSE(plan.*c.reserve);
  // Leaving clears the step's title line.
  EXPECT_EQ(rig.View().TitleLineText(TitleLine::StepName), "");

  // The city line with its reserve.
  auto& again = rig.Show<CallRoutePage>(c.type);
  // Shown again, the page starts on the stored route, not on the first values.
  EXPECT_TRUE(again.rbInternet->isChecked());
  again.rbCity->click();
  again.cbCityReserve->setChecked(true);
  rig.Leave(again);
  EXPECT_EQ(plan.*c.route, 0);
  EXPECT_TRUE(plan.*c.reserve);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CallRoutes,
    ::testing::Values(RouteCase{"vog_sip_dial_redirect", "VOGSIP_DialRedirectNote",
                                &TVOGSIP::LocalRoute, &TVOGSIP::LocalReserve, false, true},
                      RouteCase{"vog_sip_dial_redirect_ic", "VOGSIP_DialRedirectNoteIC",
                                &TVOGSIP::LongRoute, &TVOGSIP::LongReserve, true, false}),
    [](const auto& info) { return std::string(info.param.namesCity ? "Local" : "LongDistance"); });

// The long-distance page's note names the prefixes of the chosen plan of the shipped file, not
// the plan's name.
TEST(CallRoutesNote, NamesThePrefixesOfTheChosenPlan) {
  // With Russia and each variant of the shipped file, the note shows that plan's own prefixes:
  // "_Сокращённый" dials abroad after 10.
  for (const auto& [variant, shown] : std::vector<std::pair<std::string, QString>>{
           {"_Основной", "Межгород: 8, за рубеж: 8-10"},
           {"_Сокращённый", "Межгород: 8, за рубеж: 10"}}) {
    SCOPED_TRACE(variant);
    DialRig rig;
    rig.Services().languageText = [](const QString& key) {
      return key == "VOGSIP_DialRedirectNoteIC" ? QString("Межгород: [D1], за рубеж: [D2]")
                                                : "<" + key + ">";
    };
    rig.Plan().Country.Name = "Россия";
    rig.Plan().PlanVariant = variant;
    rig.Show<CallRoutePage>("vog_sip_dial_redirect_ic");
    EXPECT_EQ(rig.Note(), shown);
  }
}

TEST(CallRoutesTitle, TypedCodesAddNoCityToTheTitle) {
  // A typed code names no listed city, so the title gets no city line even with a city stored.
  DialRig rig;
  rig.Plan().ManualCodes = true;
  rig.Plan().City = {"Москва (495)", "495", {}};
  rig.Show<CallRoutePage>("vog_sip_dial_redirect");
  EXPECT_FALSE(rig.View().TitleLineText(TitleLine::StepName).contains("телефонный код"));
}

// ---- The long-distance carrier pages

// The dial rules dial with the plan's own prefixes: the page offers no box for typed access codes
// (they would be taken and go nowhere), and leaving it leads on to the long-distance route.
TEST(CarrierPages, TheGridHasNoCarriersAndNoBoxForCodesNoRuleTakes) {
  DialRig rig;
  // Typed access codes are switched on before the page starts, to show that leaving turns them
  // off.
  rig.Plan().AccessCodesManual = true;
  auto& page = rig.Show<TVOG_SIP_DIAL_LDI>("vog_sip_dial_ldi");
  ASSERT_EQ(page.sgTELECOMS->columnCount(), 3);
  // The grid has three columns and its second column's header names long-distance carriers.
  EXPECT_EQ(page.sgTELECOMS->horizontalHeaderItem(1)->text(), "Междугородние");
  EXPECT_EQ(page.sgTELECOMS->rowCount(), 0) << "no carriers: an empty list under the header";
  EXPECT_TRUE(page.sgTELECOMS->isEnabled());
  EXPECT_EQ(page.Inner()->findChild<QCheckBox*>(), nullptr) << "no box for typed codes";
  rig.Leave(page);
  EXPECT_FALSE(rig.Plan().AccessCodesManual);
  // With typed codes off, the decision leads on to Next.
  EXPECT_EQ(rig.Run(kCh1Ldi, {"Next", "Manual"}).outcome, std::optional<std::string>("Next"));
}

TEST(CarrierPages, TheAccessCodePageShowsTheFaultAndKeepsTheCodes) {
  DialRig rig;
  TVOGSIP& plan = rig.Plan();
  // International code "1x" with check 4 is the state a failed access-code check leaves.
  Codes(plan, "8", "1x");
  plan.AccessCodeCheck = 4;
  auto& page = rig.Show<TVOG_SIP_DIAL_LDI_MANUAL>("vog_sip_dial_ldi_manual");
  EXPECT_EQ(rig.Note(), "Международный код задан неверно!");
  // The second note label shows the built-in access-code text, not a language key.
  EXPECT_EQ(rig.Pages().Notes().NoteLabel2->text(), BuiltInText(addedtexts::kAccessCodesNote));
  EXPECT_EQ(page.VOGSIP_laInternational->text(), "1x");
  page.VOGSIP_laInternational->setText("10");
  rig.Leave(page);
  EXPECT_EQ(plan.InternationalCode, "10");
  // The decision passes "10" and resets the check, so the page shows no note when it comes back.
  EXPECT_EQ(rig.Run(kCh2Ldi, {"Next", "Error"}).outcome, std::optional<std::string>("Next"));
  rig.Show<TVOG_SIP_DIAL_LDI_MANUAL>("vog_sip_dial_ldi_manual");
  EXPECT_EQ(rig.Note(), "");
}

// ---- Every page's layout

// The visible controls of the page's panel that overlap, leave it or cut their text; the carrier
// page shows its caption and grid alone.
std::vector<std::string> LayoutProblems(StepRig& rig, TStepPage& page, const std::string& type) {
  return pagelayout::InnerPanelProblems(page.Inner(), rig.Pages().Notes(),
                                        type == "vog_sip_dial_ldi" ? 2 : 3);
}

TEST(DialPagesLayout, KeepTheirControlsApartAndInsideThePanel) {
  // Every dial page type, shown through the common page class.
  for (const char* type : {"vog_sip_dial_mode", "vog_sip_dial_codes", "vog_sip_dial_codes_manual",
                           "vog_sip_dial_redirect", "vog_sip_dial_ldi", "vog_sip_dial_ldi_manual",
                           "vog_sip_dial_redirect_ic"}) {
    DialRig rig;
    // Location 203 fills the lists so that the boxes hold real texts when measured.
    rig.Setup().GeoNation = 203;
    rig.Plan().CityCodeCheck = 2;    // the manual code page's note shows
    rig.Plan().AccessCodeCheck = 1;  // and the access-code page's
    auto& page = rig.Show<TStepPage>(type);
    EXPECT_EQ(LayoutProblems(rig, page, type), std::vector<std::string>{}) << type;
  }
}

}  // namespace dial_pages_test
