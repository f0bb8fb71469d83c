// Reading DialCodes.xml, expanding a chosen plan before anything is sent, the dial plan the
// family makes for the wizard state, and the shipped sample file.
#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/dialplan/TTelecomList.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/engine/EngineTestSupport.h"
#include "tests/Ordana/steps/RecordFileText.h"
#include "tools/xmlcodec/XmlCodecTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

namespace {

// Two countries; one with two plans and an area whose cities continue each other's codes.
const char* const kReadable = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Countries>
  <Country Name="Россия" CountryCode="7">
    <Areas>
      <Area Name="Московская область">
        <Cities>
          <City Name="Серпухов" CityCode="496"><Codes><Code Code="4967"/><Code Code="4960"/></Codes></City>
          <City Name="Подольск" CityCode="4967"><Codes/></City>
        </Cities>
      </Area>
      <Area Name="Москва">
        <Cities>
          <City Name="Москва (11-значный набор)" CityCode="495"><Codes><Code Code="499"/></Codes></City>
        </Cities>
      </Area>
    </Areas>
    <Plans>
      <Plan Country="Россия_Основной">
        <Rule Rule="0[1-4]" Pr_route="PSTN" Pr_subst="" Sec_route="DROP" Sec_subst="" Rtype="CONST" AreaName="" NotAreaName=""/>
        <Rule Rule="[%query(2-9)%]%xnum(10-{KG1}-1)%" Pr_route="PSTN" Pr_subst="" Sec_route="SIP" Sec_subst="w{P8}{KG1}" Rtype="LOCAL" AreaName="" NotAreaName=""/>
        <Rule Rule="8xxxxxxxxxx" Pr_route="pstn" Pr_subst="w" Sec_route="SIP" Sec_subst="{P8}" Rtype="LONG" AreaName="" NotAreaName=""/>
        <Rule Rule="09" Pr_route="BUSY" Pr_subst="" Sec_route="PSTN" Sec_subst="" Rtype="LOCAL_KG1_GE_KG2" AreaName="" NotAreaName=""/>
        <Rule Rule="810x." Pr_route="SIP" Pr_subst="{P}" Sec_route="DROP" Sec_subst="" Rtype="local" AreaName="" NotAreaName=""/>
      </Plan>
      <Plan Country="Россия_Короткий">
        <Rule Rule="8{KG1}x.xxxx" Pr_route="SIP" Pr_subst="{P8}{KG3}" Sec_route="DROP" Sec_subst="" Rtype="CONST" AreaName="" NotAreaName=""/>
      </Plan>
      <Plan Country="Россия_Сломанный">
        <Rule Rule="8%xnum(x-{KG1})%" Pr_route="SIP" Pr_subst="" Sec_route="DROP" Sec_subst="" Rtype="LONG" AreaName="" NotAreaName=""/>
      </Plan>
    </Plans>
  </Country>
  <Country Name="Беларусь" CountryCode="375">
    <Areas>
      <Area Name="Минская">
        <Cities><City Name="Минск" CityCode="17"><Codes/></City></Cities>
      </Area>
    </Areas>
    <Plans>
      <Plan Country="Беларусь">
        <Rule Rule="[1-9]%xnum(9-{KG1}-1)%" Pr_route="PSTN" Pr_subst="" Sec_route="SIP" Sec_subst="{P8}{KG1}" Rtype="LOCAL" AreaName="" NotAreaName=""/>
      </Plan>
    </Plans>
  </Country>
</Countries>
)xml";

// The program's form of a readable dial-code text, with no blanks between the elements.
std::string Encoded(const TempFolder& folder, const std::string& readable) {
  // Encoding goes file to file, so the readable text is written to readable.xml in the given
  // folder and the codec's output is read back from encoded.xml; both names are the same on every
  // call.
  WriteText(folder / "readable.xml", readable);
  xmlcodec::ConvertFile(xmlcodec::Direction::Encode, (folder / "readable.xml").string(),
                        (folder / "encoded.xml").string());
  // Only whitespace lying between two elements is removed: ">\n  <" becomes "><". The result is
  // the compact form that Indented and the fault cases start from.
  return std::regex_replace(ReadText(folder / "encoded.xml"), std::regex(">\\s+<"), "><");
}

// The same with every element on a line of its own, indented, and a comment in front.
std::string Indented(const std::string& compact) {
  // This relies on the compact form, where elements touch. Each "><" gets a line break and six
  // spaces, so every element after the first starts a line of its own.
  std::string text = std::regex_replace(compact, std::regex("><"), ">\n      <");
  // format_first_only limits the comment to the first "?>", the XML declaration. The reader then
  // meets a comment and whitespace before the document element.
  return std::regex_replace(text, std::regex("\\?>"), "?>\n<!-- dial codes -->",
                            std::regex_constants::format_first_only);
}

// Each item is followed by ";", so an empty list gives "" and one code gives "4967;". That is how
// the expectations tell a city with no codes ("Подольск=4967:") from one with codes.
std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + ";";
  return text;
}

// The fields are joined by "|" in the order of the file's attributes. Routes and Rtype show as the
// numbers they were read into, so "8xxxxxxxxxx|0|w|2|{P8}|2||" reads route 0, substitution "w",
// route 2, substitution "{P8}", kind 2, and no area names.
std::string Show(const TRuleRec& r) {
  return r.Rule + "|" + std::to_string(r.Pr_route) + "|" + r.Pr_subst + "|" +
         std::to_string(r.Sec_route) + "|" + r.Sec_subst + "|" + std::to_string(r.Rtype) + "|" +
         r.AreaName + "|" + r.NotAreaName;
}

// Everything the readers find in a file, in their order.
std::string Everything(const std::filesystem::path& file) {
  // Countries are loaded once. Areas are reloaded for each country and cities for each area, so
  // each Load call replaces the list the next inner loop walks. The outer loops walk different
  // lists and are unaffected.
  TTelecomList telecom(file);
  TDialRulesList rules;
  std::string seen;
  telecom.LoadCountries();
  for (const auto& country : telecom.Countries.Items()) {
    seen += country.Name + "=" + std::to_string(country.CountryCode) + "\n";
    telecom.LoadAreas(country.Name);
    for (const auto& area : telecom.Areas.Items()) {
      seen += " " + area.Name + "\n";
      telecom.LoadCities(country.Name, area.Name);
      for (const auto& city : telecom.Cities.Items())
        seen += "  " + city.Name + "=" + city.CityCode + ":" + Join(city.Codes) + "\n";
    }
    // The plan variants are listed from the file itself for each country name. Each LoadRules
    // replaces the rules of the plan before; an empty city name leaves the substitutions as the
    // file writes them.
    for (const auto& plan : rules.ListPlanVariants(file, country.Name)) {
      seen += " plan " + plan + "\n";
      rules.LoadRules(file, plan, "");
      for (const auto& rule : rules.Items()) seen += "  " + Show(rule) + "\n";
    }
  }
  // Both readers' last errors end the text, so an error from any load shows in the comparison.
  // With the good file both are empty and add nothing.
  return seen + telecom.LastError() + rules.LastError();
}

// Each test gets its own temporary folder. Write puts the given text there as DialCodes.xml and
// returns that path for the readers.
class DialCodesFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    WriteText(File(), text);
    return File();
  }
  std::filesystem::path File() const { return folder / "DialCodes.xml"; }

  TempFolder folder;
  // This line depends on the order of declaration: folder is made first, and Encoded writes its
  // two files into it.
  const std::string compact = Encoded(folder, kReadable);
};

// The expectations also pin the reading of unusual values. Lower-case "pstn" and "local" read as
// 0, unlike "PSTN" (1) and "LOCAL" (1). LOCAL_KG1_GE_KG2 reads as 6, and an empty Codes element
// lists nothing.
TEST_F(DialCodesFileTest, ReadsEveryListInFileOrder) {
  const std::string seen = Everything(Write(compact));
  EXPECT_EQ(seen,
            "Россия=7\n"
            " Московская область\n"
            "  Серпухов=496:4967;4960;\n"
            "  Подольск=4967:\n"
            " Москва\n"
            "  Москва (11-значный набор)=495:499;\n"
            " plan Россия_Основной\n"
            "  0[1-4]|1||0||0||\n"
            "  [%query(2-9)%]%xnum(10-{KG1}-1)%|1||2|w{P8}{KG1}|1||\n"
            "  8xxxxxxxxxx|0|w|2|{P8}|2||\n"
            "  09|0||1||6||\n"
            "  810x.|2|{P}|0||0||\n"
            " plan Россия_Короткий\n"
            "  8{KG1}x.xxxx|2|{P8}{KG3}|0||0||\n"
            " plan Россия_Сломанный\n"
            "  8%xnum(x-{KG1})%|2||0||2||\n"
            "Беларусь=375\n"
            " Минская\n"
            "  Минск=17:\n"
            " plan Беларусь\n"
            "  [1-9]%xnum(9-{KG1}-1)%|1||2|{P8}{KG1}|1||\n");
}

TEST_F(DialCodesFileTest, AnIndentedFileReadsLikeACompactOne) {
  const std::string fromCompact = Everything(Write(compact));
  const std::string indented = Indented(compact);
  // If Indented had found no "><", both files would be the same and the comparison below would
  // prove nothing.
  ASSERT_NE(indented, compact);
  EXPECT_EQ(Everything(Write(indented)), fromCompact);
}

// An unknown country, area or plan leaves its list empty and sets no error. The last check shows
// that the name "Беларусь_любой" still lists Беларусь's one plan.
TEST_F(DialCodesFileTest, NamesNotFoundGiveEmptyListsWithoutAnError) {
  TTelecomList telecom(Write(compact));
  TDialRulesList rules;
  telecom.LoadAreas("Франция");
  telecom.LoadCities("Россия", "Тверская область");
  rules.LoadRules(File(), "Россия_Другой", "");
  EXPECT_EQ(telecom.Areas.Count() + telecom.Cities.Count() + rules.Count(), 0u);
  EXPECT_EQ(telecom.LastError() + rules.LastError(), "");
  EXPECT_EQ(Join(rules.ListPlanVariants(File(), "Беларусь_любой")), "Беларусь;");
}

// Choosing the eleven-digit Moscow city strips the leading "w" from substitutions: "w{P8}{KG1}"
// becomes "{P8}{KG1}" and "w" becomes empty. The placeholders themselves stay unexpanded.
TEST_F(DialCodesFileTest, ElevenDigitMoscowDropsTheWaitsOfItsSubstitutions) {
  TDialRulesList rules;
  rules.LoadRules(Write(compact), "Россия_Основной", "Москва (11-значный набор)");
  ASSERT_EQ(rules.Count(), 5u);
  EXPECT_EQ(rules.Items()[1].Sec_subst, "{P8}{KG1}");
  EXPECT_EQ(rules.Items()[2].Pr_subst, "");
}

// After Next has passed the last country, AtEnd holds and Current throws out_of_range.
TEST_F(DialCodesFileTest, TheCursorWalksTheList) {
  TTelecomList telecom(Write(compact));
  telecom.LoadCountries();
  std::string names;
  for (telecom.Countries.Reset(); !telecom.Countries.AtEnd(); telecom.Countries.Next())
    names += telecom.Countries.Current().Name + ";";
  EXPECT_EQ(names, "Россия;Беларусь;");
  EXPECT_THROW(telecom.Countries.Current(), std::out_of_range);
}

// The two flags say which of the two loads must come back empty with an error naming the file. The
// other load must read the file as usual.
struct BadFile {
  const char* name;
  std::function<std::string(const std::string& compact, const TempFolder&)> text;  // none: missing
  bool countriesFail;
  bool rulesFail;
};

class BadDialCodes : public DialCodesFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadDialCodes, GiveEmptyListsAndAnErrorNamingTheFile) {
  if (GetParam().text) Write(GetParam().text(compact, folder));
  TTelecomList telecom(File());
  TDialRulesList rules;
  // The stale record makes a failing load prove that it cleared the list, not merely that it added
  // nothing.
  rules.Add(TRuleRec{.Rule = "stale"});
  telecom.LoadCountries();
  rules.LoadRules(File(), "Россия_Основной", "");
  if (GetParam().rulesFail) {
    EXPECT_EQ(rules.Count(), 0u);
    EXPECT_NE(rules.LastError().find(File().string()), std::string::npos) << rules.LastError();
  } else {
    // Five is the rule count of Россия_Основной in kReadable.
    EXPECT_EQ(rules.Count(), 5u);
  }
  if (GetParam().countriesFail) {
    EXPECT_EQ(telecom.Countries.Count(), 0u);
    EXPECT_NE(telecom.LastError().find(File().string()), std::string::npos) << telecom.LastError();
  } else {
    EXPECT_EQ(telecom.Countries.Count(), 2u);
  }
}

// Only the first occurrence is replaced, and text without from comes back as it was.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDialCodes,
    ::testing::Values(BadFile{"Missing", {}, true, true},
                      BadFile{"NotWellFormed",
                              [](const std::string& c, const TempFolder&) {
                                // Half of the compact text ends inside an element, so the document
                                // is not well-formed.
                                return c.substr(0, c.size() / 2);
                              },
                              true, true},
                      BadFile{"OtherDocumentElement",
                              [](const std::string&, const TempFolder& f) {
                                return Encoded(f, "<Providers><p Name=\"x\"/></Providers>");
                              },
                              true, true},
                      BadFile{"CountryCodeNotANumber",
                              [](const std::string&, const TempFolder& f) {
                                // Only Беларусь's code is made non-numeric. The country load
                                // fails, while the rules of Россия_Основной still load, as the
                                // false flag says.
                                return Encoded(f, Replaced(kReadable, "CountryCode=\"375\"",
                                                           "CountryCode=\"abc\""));
                              },
                              true, false},
                      BadFile{"ValueOutsideTheCodec",
                              [](const std::string& c, const TempFolder&) {
                                // Coded gives the codec's form of the name. Putting the plain name
                                // in its place leaves a value that both readers refuse.
                                return Replaced(c, Coded("Россия"), "Россия");
                              },
                              true, true},
                      BadFile{"RuleWithoutAnAttribute",
                              [](const std::string&, const TempFolder& f) {
                                // Only the first rule loses its NotAreaName. That is enough to
                                // fail the rules load, while the countries still read.
                                return Encoded(f, Replaced(kReadable, " NotAreaName=\"\"/>", "/>"));
                              },
                              false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen place of the fixture: Серпухов in Московская область, chosen from the lists.
class ExpandBeforeSending : public DialCodesFileTest {
 protected:
  // The first entry of each list is Россия, then Московская область, then Серпухов (city code 496,
  // codes 4967 and 4960). The variant is written as the suffix after the country name.
  void SetUp() override {
    Write(compact);
    TTelecomList telecom(File());
    telecom.LoadCountries();
    plan.Country = telecom.Countries.Items()[0];
    telecom.LoadAreas(plan.Country.Name);
    plan.Area = telecom.Areas.Items()[0];
    telecom.LoadCities(plan.Country.Name, plan.Area.Name);
    plan.City = telecom.Cities.Items()[0];
    // The area's cities are copied for LoadAndExpandRules, which takes them as a separate argument
    // from the plan.
    cities = telecom.Cities.Items();
    plan.PlanVariant = "_Основной";
    // A record written before the expansion lets the refusal cases check that a failed expansion
    // keeps it. A successful expansion replaces it, as the five expected rules show.
    plan.Rules.Add(TRuleRec{.Rule = "written before"});
  }  // the list is gone: the plan keeps its own records

  std::vector<std::string> Rules() const {
    std::vector<std::string> shown;
    for (const auto& rule : plan.Rules.Items()) shown.push_back(Show(rule));
    return shown;
  }

  // The folder is declared first, so its path exists when the registry below is built on it.
  TempFolder registryFolder;
  platform::win::Registry registry{registryFolder.Path()};
  TVOGSIP plan;
  std::vector<TCityRec> cities;
};

// Traced for code 496 and provider codes 8 and 810: the range 2-9 loses 7, and xnum(10-{KG1}-1)
// with the three-digit 496 gives 10-3-1 = 6 x's. "w{P8}{KG1}" becomes "w8496", "{P}" becomes
// "810", and the kind 6 of rule "09" becomes 3.
TEST_F(ExpandBeforeSending, TurnsThePlanIntoRulesForTheChosenPlace) {
  RegWriteSipProviderCodes("8", "810", registry);
  ASSERT_EQ(LoadAndExpandRules(plan, File(), cities, registry), std::nullopt);
  EXPECT_EQ(Rules(), (std::vector<std::string>{
                         "0[1-4]|1||0||0||",
                         "[2345689]xxxxxx|1||2|w8496|1||",
                         "8xxxxxxxxxx|2|8|0||2||",
                         "09|0||1||3||",
                         "810x.|2|810|0||0||",
                     }));
}

// With no provider codes in the registry, {P8} takes the country code 7, giving "w7496", and {P}
// becomes empty.
TEST_F(ExpandBeforeSending, WithoutTheProvidersCodesTheCountryCodeLeads) {
  ASSERT_EQ(LoadAndExpandRules(plan, File(), cities, registry), std::nullopt);
  EXPECT_EQ(plan.Rules.Items()[1].Sec_subst, "w7496");
  EXPECT_EQ(plan.Rules.Items()[4].Pr_subst, "");
}

TEST(ProblemText, NamesTheRuleBeforeTheReasonAndTheFileByItsReasonAlone) {
  EXPECT_EQ(ProblemText({"8<xnum>", "no number to put in"}),
            "rule \"8<xnum>\": no number to put in");
  // An empty rule marks a fault of the file itself, so only the reason is shown.
  EXPECT_EQ(ProblemText({"", "DialCodes.xml cannot be read"}), "DialCodes.xml cannot be read");
}

struct Refusal {
  const char* name;
  // choose alters the fixture's plan, registry or file before the expansion. rule is the expanded
  // text of the rule expected to be named, and is empty for a fault of the file.
  std::function<void(TVOGSIP&, platform::win::Registry&, const std::filesystem::path& file)> choose;
  std::string rule;
  std::string reason;  // a part of it
};

class RefusedPlans : public ExpandBeforeSending, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPlans, NameTheRuleAndKeepTheRulesOfBefore) {
  GetParam().choose(plan, registry, File());
  const auto problem = LoadAndExpandRules(plan, File(), cities, registry);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->rule, GetParam().rule);
  EXPECT_NE(problem->reason.find(GetParam().reason), std::string::npos) << problem->reason;
  // The record written in SetUp is still the only one: a refused expansion leaves plan.Rules as it
  // was.
  EXPECT_EQ(Rules(), std::vector<std::string>{"written before|0||0||0||"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedPlans,
    ::testing::Values(
        Refusal{"XnumWithoutANumber",
                [](TVOGSIP& p, platform::win::Registry&, const std::filesystem::path&) {
                  p.PlanVariant = "_Сломанный";
                },
                "8%xnum(x-{KG1})%", "does not start with a number"},
        Refusal{"Kg3WithAOneDigitCityCode",
                [](TVOGSIP& p, platform::win::Registry&, const std::filesystem::path&) {
                  // With codes typed by hand, the city code is the one digit 4. The short plan's
                  // {KG3} is then refused with a reason about two digits.
                  p.PlanVariant = "_Короткий";
                  p.ManualCodes = true;
                  p.CityCode = "4";
                },
                "8{KG1}x.xxxx", "two digits"},
        Refusal{"ControlCharacterFromTheProvidersCodes",
                [](TVOGSIP&, platform::win::Registry& r, const std::filesystem::path&) {
                  // The provider code carries a line break and further text. The rule named is the
                  // local rule in its expanded form.
                  RegWriteSipProviderCodes("8\r\nsys reboot", "810", r);
                },
                "[2345689]xxxxxx", "control character"},
        Refusal{"FileMissing",
                [](TVOGSIP&, platform::win::Registry&, const std::filesystem::path& file) {
                  // The file is removed after SetUp has read it. The problem then has no rule, and
                  // its reason names DialCodes.xml.
                  std::filesystem::remove(file);
                },
                "", "DialCodes.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoipPlan, TheFamilyMakesTheStatesPlanWithItsFirstValues) {
  // VoipSipFactory is a static shared by every test. It is saved here, set to null so that the
  // setup is built without a plan, and restored at the end.
  const auto before = TSetup::VoipSipFactory;
  TSetup::VoipSipFactory = nullptr;
  EngineFixture env;
  TSetup& state = env.MakeSetup();
  ASSERT_EQ(state.VoipSip, nullptr);
  StepServices services;
  services.setup = &state;
  // CreateDialPlanStores must give the state its plan, with the first values checked below.
  const auto stores = CreateDialPlanStores(services);
  ASSERT_NE(state.VoipSip, nullptr);
  const TVOGSIP& plan = *state.VoipSip;
  EXPECT_EQ(plan.DialType, 0);
  EXPECT_EQ(plan.CountryCode, 0);
  EXPECT_EQ(plan.CityCode, "");
  EXPECT_FALSE(plan.ManualCodes);
  EXPECT_TRUE(plan.CountryFromList);
  EXPECT_EQ(plan.LocalRoute, 0);
  EXPECT_TRUE(plan.LocalReserve);
  EXPECT_EQ(plan.LongRoute, 1);
  EXPECT_FALSE(plan.LongReserve);
  EXPECT_EQ(plan.CityCodeCheck, 0);
  EXPECT_EQ(plan.AccessCodeCheck, 0);
  EXPECT_EQ(plan.Country.Name + plan.Area.Name + plan.City.Name + plan.PlanVariant, "");
  EXPECT_EQ(plan.Rules.Count(), 0u);
  EXPECT_NE(env.MakeSetup().VoipSip, nullptr) << "a state built later gets its plan at once";
  TSetup::VoipSipFactory = before;
}

// Every rule of every shipped plan, for every city of its country and for a typed code, expands
// into text the gateway takes: no macro or placeholder left, at most the 20 slots it offers.
TEST(ShippedDialCodes, EveryPlanExpandsCompletelyForEveryPlace) {
  // The shipped file is read from the built program's folder, with provider codes 8 and 810 in a
  // fresh registry.
  const std::filesystem::path file = std::string(build_paths::kProgramDir) + "/DialCodes.xml";
  TempFolder registryFolder;
  platform::win::Registry registry(registryFolder.Path());
  RegWriteSipProviderCodes("8", "810", registry);
  TTelecomList telecom(file);
  TDialRulesList reader;
  telecom.LoadCountries();
  ASSERT_EQ(telecom.LastError(), "");
  ASSERT_GE(telecom.Countries.Count(), 4u);
  std::set<std::string> kinds, macros;
  int places = 0;
  bool twoPlans = false, elevenDigits = false;
  for (const auto& country : telecom.Countries.Items()) {
    const auto plans = reader.ListPlanVariants(file, country.Name);
    twoPlans = twoPlans || plans.size() >= 2;
    for (const auto& planName : plans) {
      reader.LoadRules(file, planName, "");
      for (const auto& rule : reader.Items()) {
        kinds.insert(std::to_string(rule.Rtype));
        // The macros are gathered from the rules as the file writes them, before any expansion.
        // All three must appear somewhere in the shipped plans.
        for (const char* macro : {"%query(", "%xnum(", "%xor("})
          if ((rule.Rule + rule.Pr_subst + rule.Sec_subst).find(macro) != std::string::npos)
            macros.insert(macro);
      }
      TVOGSIP plan;
      plan.Country = country;
      // The variant is the plan's name with the country name cut off the front, as Россия_Основной
      // gives _Основной. That is the form the fixture uses too.
      plan.PlanVariant = planName.substr(country.Name.size());
      // An ASSERT inside the lambda returns only from the lambda. A place that fails to expand is
      // reported and is not counted in places.
      const auto check = [&](const std::string& place) {
        const auto problem = LoadAndExpandRules(plan, file, telecom.Cities.Items(), registry);
        ASSERT_FALSE(problem) << place << ": " << problem->rule << ": " << problem->reason;
        int countable = 0;
        for (const auto& rule : plan.Rules.Items()) {
          // Rules of kind kRuleOff are neither counted against the gateway's 20 slots nor checked
          // for leftovers.
          if (rule.Rtype == kRuleOff) continue;
          ++countable;
          for (const auto& text : {rule.Rule, rule.Pr_subst, rule.Sec_subst})
            EXPECT_EQ(text.find_first_of("%{}"), std::string::npos) << place << ": " << text;
        }
        EXPECT_LE(countable, 20) << place;
        ++places;
      };
      telecom.LoadAreas(country.Name);
      for (const auto& area : telecom.Areas.Items()) {
        telecom.LoadCities(country.Name, area.Name);
        for (const auto& city : telecom.Cities.Items()) {
          elevenDigits = elevenDigits || city.Name == "Москва (11-значный набор)";
          plan.Area = area;
          plan.City = city;
          check(planName + " / " + city.Name);
        }
      }
      // After every listed city, the same plan is expanded once more with a typed city code. The
      // last city's Area and City stay set on the plan.
      plan.ManualCodes = true;
      plan.CityCode = "3452";
      check(planName + " / typed code");
    }
  }
  EXPECT_TRUE(twoPlans) << "a country with two plan variants";
  EXPECT_TRUE(elevenDigits);
  // Only these five kind numbers may appear among the shipped rules as read.
  EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "5", "6"}));
  EXPECT_EQ(macros.size(), 3u);
  // More than 20 expansions, one per city and plan plus one typed code per plan, must have passed.
  EXPECT_GT(places, 20);
}

}  // namespace
