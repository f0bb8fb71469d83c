// The key rules of the three powerline generations: the bridge's rule A over whole keys, the
// cleaning of typed text and the rules B and C over what is left, and the proposed password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace pk = powerlinekeys;

namespace {

struct DakCase {
  const char* dak;
  bool valid;
};

TEST(PowerlineKeys, RuleATakesWholeKeysOfLettersDigitsAndDashes) {
  const std::vector<DakCase> cases = {
      {"ab12-cd34-ef56-gh78", true},
      {"abcdefghijklmnopqrst", true},  // no group layout beyond the length
      {"ab12 cd34-ef56-gh78", false},  // a blank for the first dash
      {"ab12-cd34-ef56", false},       // three groups
      {"ab12-cd34-ef56-gh7", false},   // 18 characters
      {"ab12-cd34-ef56-gh7#", false},
      {"ab12-cd34-ef56-gh7\n", false},
      {"ab12-cd34-ef56-gh7\xc3\xa9", false},  // a letter outside a-z
      {"", false},
  };
  for (const DakCase& c : cases) EXPECT_EQ(pk::IsValidDak(c.dak), c.valid) << c.dak;
}

struct BridgeCase {
  const char* nmk;
  std::vector<std::string> daks;
  pk::BridgeCheck check;
};

TEST(PowerlineKeys, TheBridgeCheckLooksAtThePasswordFirstThenEachKey) {
  const std::vector<BridgeCase> cases = {
      {"", {"ab12-cd34-ef56-gh78"}, pk::kBadNmk},  // no line can carry an empty password
      {"Dom-4521", {}, pk::kKeysValid},
      {"a#b", {"bad"}, pk::kBadNmk},
      {"Dom 4521", {"ab12-cd34-ef56-gh78"}, pk::kBadNmk},
      {"Dom\t4521", {}, pk::kBadNmk},
      {"Dom-4521", {"ab12-cd34-ef56-gh78", "ab12-cd34"}, pk::kBadDak},
      // The routers' generations' length: 8 to 64 characters.
      {"ab", {}, pk::kBadNmk},
      {"Dom-452", {}, pk::kBadNmk},
      {"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", {}, pk::kKeysValid},
      {"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", {}, pk::kBadNmk},
  };
  for (const BridgeCase& c : cases) EXPECT_EQ(pk::CheckBridgeKeys(c.nmk, c.daks), c.check) << c.nmk;
}

// With the default password given, it is refused in any case: it protects no network.
TEST(PowerlineKeys, TheBridgeCheckRefusesTheDefaultPasswordWhereItIsGiven) {
  EXPECT_EQ(pk::CheckBridgeKeys("HomePlugAV", {}, "HomePlugAV"), pk::kDefaultNmk);
  EXPECT_EQ(pk::CheckBridgeKeys("homeplugav", {"bad"}, "HomePlugAV"), pk::kDefaultNmk);
  EXPECT_EQ(pk::CheckBridgeKeys("HomePlugAV", {}), pk::kKeysValid);
  EXPECT_EQ(pk::CheckBridgeKeys("Dom-4521", {}, "HomePlugAV"), pk::kKeysValid);
}

TEST(PowerlineKeys, KeysAreSentUpperCased) {
  EXPECT_EQ(pk::SentDak("qrst-uvwx-yzab-cd3f"), "QRST-UVWX-YZAB-CD3F");
  EXPECT_EQ(pk::JoinDak({"ab", "cd", "ef", "gh"}), "ab-cd-ef-gh");
}

struct CleanCase {
  const char* typed;
  const char* clean;
};

TEST(PowerlineKeys, TheDialogsTakeTypedCharactersByTheirRules) {
  const std::vector<CleanCase> nmk = {
      {"ab cde#1", "abcde#1"},
      {"~!@#$%^&*()_-+=\\|/.,`", "~!@#$%^&*()_-+=\\|/.,`"},
      {"a;b:c\"d<e>f?g\x01h\xc3\xa9", "abcdefgh"},
  };
  for (const CleanCase& c : nmk) EXPECT_EQ(pk::CleanNmk(c.typed), c.clean) << c.typed;
  for (const char16_t c : std::u16string(u"azAZ"))
    EXPECT_TRUE(pk::IsDakLetter(c)) << static_cast<int>(c);
  for (const char16_t c : std::u16string(u"09- @\u0436\u00e9"))
    EXPECT_FALSE(pk::IsDakLetter(c)) << static_cast<int>(c);
}

struct NmkCase {
  std::string nmk;
  bool securedMode;
  bool secondGeneration, thirdGeneration;
};

TEST(PowerlineKeys, RulesBAndCOnTheCleanedPassword) {
  const std::string def = kHomePlugAvDefaultNmk;
  const std::vector<NmkCase> cases = {
      {pk::CleanNmk("ab cde#1"), true, false, false},  // 7 characters
      {pk::CleanNmk("ab cde#12"), true, true, true},   // 8
      {std::string(64, 'k'), true, true, true},
      {std::string(65, 'k'), true, false, false},
      {def, true, false, false},
      {def, false, true, false},          // open mode: B lets the default through, C never
      {"homeplugav", true, true, false},  // B compares the default in its case only
      {"HOMEPLUGAV", false, true, false},
  };
  for (const NmkCase& c : cases) {
    EXPECT_EQ(pk::SecondGenerationNmkOk(c.nmk, def, c.securedMode), c.secondGeneration) << c.nmk;
    EXPECT_EQ(pk::ThirdGenerationNmkOk(c.nmk, def), c.thirdGeneration) << c.nmk;
  }
}

TEST(PowerlineKeys, RuleBTakesACompleteKeyNotRegisteredYet) {
  const std::vector<std::string> registered = {"ABCD-EFGH-IJKL-MNOP"};
  EXPECT_TRUE(pk::SecondGenerationDakOk({"QRST", "UVWX", "YZAB", "CDEF"}, registered));
  EXPECT_FALSE(pk::SecondGenerationDakOk({"ABCD", "EFGH", "IJKL", "MNOP"}, registered));
  EXPECT_FALSE(pk::SecondGenerationDakOk({"QRST", "UVWX", "YZAB", "CDE"}, registered));
}

// The page refuses a registered key by the key step's rule: the key as its line sends it, so a
// key stored in lower case is the typed one all the same.
TEST(PowerlineKeys, RuleBRefusesWhatTheKeyStepRefuses) {
  struct Case {
    std::vector<std::string> registered;
    bool takenByThePage;
  };
  const std::vector<std::string> typed = {"ABCD", "EFGH", "IJKL", "MNOP"};
  for (const Case& c : std::vector<Case>{
           {{"ABCD-EFGH-IJKL-MNOP"}, false},
           {{"abcd-efgh-ijkl-mnop"}, false},
           {{"QRST-UVWX-YZAB-CDEF", "Abcd-Efgh-Ijkl-Mnop"}, false},
           {{"ABCDEFGHIJKLMNOP"}, true},  // no dashes: another text on the line
           {{"ABCD EFGH IJKL MNOP"}, true},
           {{"ABCD-EFGH-IJKL-MNOQ"}, true},
           {{}, true},
       }) {
    SCOPED_TRACE(c.registered.empty() ? std::string("none") : c.registered.back());
    EXPECT_EQ(pk::SecondGenerationDakOk(typed, c.registered), c.takenByThePage);
    EXPECT_EQ(powerline::HoldsKey(c.registered, pk::JoinDak(typed)), !c.takenByThePage);
  }
}

// Rule B where a value meets its console line: only what the dialog itself would have let
// through, whatever its source.
TEST(PowerlineKeys, RuleBAtTheConsoleLineRefusesWhatTheDialogWouldNot) {
  struct LineCase {
    const char* value;
    bool nmk;
    bool secured;
    bool sendable;
  };
  for (const LineCase& c : std::vector<LineCase>{
           {"Kvartira-7731", true, true, true},
           {"a~!@#$%^&*()_-+=\\|/.,`", true, true, true},
           {"Dom 4521xx", true, true, false},
           {"Dom;4521xx", true, true, false},
           {"HomePlugAV", true, true, false},
           {"HomePlugAV", true, false, true},
           {"short", true, false, false},
           {"ABCD-EFGH-IJKL-MNOP", false, false, true},
           {"abcd-efgh-ijkl-mnop", false, false, true},
           {"ABCD-1234-IJKL-MNOP", false, false, false},
           {"ABCD-EFGH-IJKL-MNOPQ", false, false, false},
           {"ABCDEFGHIJKLMNOPQRS", false, false, false},
           {"ABCD EFGH-IJKL-MNOP", false, false, false},
       }) {
    SCOPED_TRACE(c.value);
    const std::string why = c.nmk ? pk::SecondGenerationNmkProblem(c.value, "HomePlugAV", c.secured)
                                  : pk::SecondGenerationKeyProblem(c.value);
    EXPECT_EQ(why.empty(), c.sendable) << why;
  }
}

// Rule C where the password meets its console line: the secured network refuses what its page
// would, in any case of the default password; the open network takes any.
TEST(PowerlineKeys, RuleCAtTheConsoleLineBindsOnlyTheSecuredNetwork) {
  struct LineCase {
    const char* nmk;
    bool secured;
    bool sendable;
  };
  for (const LineCase& c : std::vector<LineCase>{
           {"Kvartira-7731", true, true},
           {"a~!@#$%^&*()_-+=\\|/.,`", true, true},
           {"HomePlugAV", true, false},
           {"homeplugav", true, false},
           {"HomePlugAV", false, true},
           {"short", true, false},
           {"short", false, true},
           {"Dom;4521xx", true, false},
           {"Dom;4521xx", false, true},
       }) {
    SCOPED_TRACE(testing::Message() << c.nmk << (c.secured ? " secured" : " open"));
    const std::string why = pk::ThirdGenerationNmkProblem(c.nmk, "HomePlugAV", c.secured);
    EXPECT_EQ(why.empty(), c.sendable) << why;
  }
}

TEST(PowerlineKeys, TheProposedPasswordPassesRulesBAndC) {
  for (int i = 0; i < 20; ++i) {
    const std::string proposed = MakeDefaultSsid().toStdString();
    EXPECT_EQ(pk::CleanNmk(proposed), proposed);
    EXPECT_TRUE(pk::SecondGenerationNmkOk(proposed, kHomePlugAvDefaultNmk, true)) << proposed;
    EXPECT_TRUE(pk::ThirdGenerationNmkOk(proposed, kHomePlugAvDefaultNmk)) << proposed;
  }
}

}  // namespace

// Text the registry keeps as it is: whole UTF-8 only.
TEST(PowerlineKeys, OnlyWholeUtf8IsStorableText) {
  for (const char* text : {"", "Kvartira-7731", "Квартира", "\xF0\x9F\x94\x91 key"})
    EXPECT_TRUE(powerlinekeys::StorableText(text)) << text;
  for (const char* text :
       {"Kv\xE0rtira", "\xFF\xFE", "\xC0\xAF", "\xED\xA0\x80", "ab\xE2\x82", "\xF4\x90\x80\x80"})
    EXPECT_FALSE(powerlinekeys::StorableText(text)) << text;
}
