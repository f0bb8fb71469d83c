/*
 * Tests the store that keeps the SIP account held in TSetup (provider index, sub-index, phone,
 * login, password) in SIP.xml in the program folder. Each test gets a fresh setup seeded with old
 * values and a store bound to it over a fixed provider list, so fields a load leaves alone show up
 * as those old values. Save writes one coded record readable by the owner only, and Save(true)
 * deletes the file. Load maps the stored provider name back through the list and names the file in
 * LastError on failure. LoadOncePerRun reads only while NotYetRead is set, and KeepCopy logs a
 * failed write instead of throwing.
 */
#include "Ordana/steps/sipadapter/TXMLSIP.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/RecordFileText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// An operator of its own and a tariff under it.
std::vector<SipProviderEntry> Providers() {
  // The third value is what Load puts in SipProviderIndex; the second points at a parent entry by
  // its first value, and for a child the sub-index becomes the parent's third value (entry 2 loads
  // as 11 with sub-index 10), while -1 means no parent and gives 0.
  return {{1, -1, 10, "Сипнет"}, {2, 1, 11, "Сипнет Бизнес"}, {3, -1, 12, "FreeCall"}};
}

// The four attributes are coded and kept in the order the saved file uses.
RecordText Account(const std::string& provider, const std::string& phone, const std::string& login,
                   const std::string& password) {
  return {{"NAME_SIP", Coded(provider)},
          {"PHONE", Coded(phone)},
          {"LOGIN", Coded(login)},
          {"PASSWORD", Coded(password)}};
}

class TXMLSIPTest : public ::testing::Test {
 protected:
  // No test file holds these values, so any field a load leaves unchanged is easy to spot; 12 is
  // the index of the last listed provider.
  void SetUp() override {
    setup->SipProviderIndex = 12;
    setup->SipProviderSubIndex = 0;
    setup->SipPhone = "old phone";
    setup->SipLogin = "old login";
    setup->SipPassword = "old password";
  }
  std::filesystem::path File() const { return env.program.Path() / "SIP.xml"; }
  void Expect(int32_t provider, int32_t operatorNumber, const std::string& phone,
              const std::string& login, const std::string& password) const {
    EXPECT_EQ(setup->SipProviderIndex, provider);
    EXPECT_EQ(setup->SipProviderSubIndex, operatorNumber);
    EXPECT_EQ(setup->SipPhone, phone);
    EXPECT_EQ(setup->SipLogin, login);
    EXPECT_EQ(setup->SipPassword, password);
  }

  EngineFixture env;
  // Members are built in the order they are declared, so env must come before setup and setup
  // before store, which binds to *setup when it is constructed.
  TSetup* setup = &env.MakeSetup();
  TXMLSIP store{*setup, Providers};
};

TEST_F(TXMLSIPTest, SavedAccountReadsBackThroughTheCodecForTheOwnerOnly) {
  // A file with 0644 permissions is already there, so the check below shows that Save replaces it
  // and leaves mode 0600 rather than keeping the old mode.
  WriteText(File(), "an older file\n");
  ::chmod(File().c_str(), 0644);
  setup->SipProviderIndex = 11;
  setup->SipPhone = "+7 495 123-45-67";
  setup->SipLogin = "абонент";
  setup->SipPassword = "p&<\"'>ароль";
  store.Save(false);

  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string text = ReadText(File());
  // Neither names nor values may appear in plain text.
  EXPECT_EQ(text.find("ароль"), std::string::npos) << "names and values only in the codec form";

  // The layout other runs read: one record under the document element, attributes in order.
  const auto document = platform::xml::XmlDocument::LoadString(text);
  EXPECT_EQ(document.Root().LocalName(), "A005300490050");
  ASSERT_EQ(document.Root().Children().size(), 1u);
  const auto record = document.Root().FirstChild();
  EXPECT_EQ(record.LocalName(), "A005300490050");
  std::vector<std::string> names;
  for (const auto& attribute : record.Attributes()) names.push_back(attribute.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A004E0041004D0045005F005300490050",
                                             "A00500048004F004E0045", "A004C004F00470049004E",
                                             "A00500041005300530057004F00520044"}));
  // The provider is saved by name: index 11 is written as the name of the child entry.
  EXPECT_EQ(record.Attribute(names[0]), Coded("Сипнет Бизнес"));

  // Clearing the fields first means Load must restore every one of them, including the sub-index
  // 10 taken from the parent entry.
  setup->SipProviderIndex = -1;
  setup->SipPhone = setup->SipLogin = setup->SipPassword = "";
  EXPECT_TRUE(store.Load());
  Expect(11, 10, "+7 495 123-45-67", "абонент", "p&<\"'>ароль");
}

TEST_F(TXMLSIPTest, NoChosenProviderAndEmptyValuesAreWrittenAsTheEmptyText) {
  // With no provider chosen (-1) the name is written empty, like the three blank strings, so all
  // four attributes hold the same coded text.
  setup->SipProviderIndex = -1;
  setup->SipPhone = setup->SipLogin = setup->SipPassword = "";
  store.Save(false);
  const auto document = platform::xml::XmlDocument::LoadFile(File());
  for (const auto& attribute : document.Root().FirstChild().Attributes())
    EXPECT_EQ(attribute.value, "A");
}

// When file is nullopt no file is written; the remaining fields give the expected result of Load
// and the five setup fields after it.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // none: no file
  bool result;
  int32_t provider, operatorNumber;
  const char *phone, *login, *password;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class TXMLSIPLoad : public TXMLSIPTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TXMLSIPLoad, ReadsTheWizardState) {
  const LoadCase& c = GetParam();
  if (c.file) WriteText(File(), *c.file);
  EXPECT_EQ(store.Load(), c.result);
  Expect(c.provider, c.operatorNumber, c.phone, c.login, c.password);
  if (c.file) {
    EXPECT_EQ(ReadText(File()), *c.file) << "reading never changes the file";
  }
  // LastError stays empty only when Load succeeds or when there is no file at all; a missing file
  // makes Load return false without an error.
  EXPECT_EQ(store.LastError().empty(), c.result || !c.file);
  if (!store.LastError().empty()) {
    EXPECT_NE(store.LastError().find(File().string()), std::string::npos) << store.LastError();
  }
}

// A valid coded value, used to build records that lack an attribute or carry one malformed value.
const std::string kGood = Coded("x");

// Records are applied all or nothing: a record with a missing or malformed attribute, or a file
// cut off mid-text, fails and leaves every field old, even when a good record comes first. An
// unlisted provider name keeps the old index but still loads the other three fields, and with
// several records the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Files, TXMLSIPLoad,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, false, 12, 0, "", "", ""},
        LoadCase{"ChildProvider", RecordFileText("SIP", {Account("Сипнет Бизнес", "1", "l", "p")}),
                 true, 11, 10, "1", "l", "p"},
        LoadCase{"OwnOperator", RecordFileText("SIP", {Account("Сипнет", "1", "l", "p")}), true, 10,
                 0, "1", "l", "p"},
        LoadCase{"ProviderNoLongerListed", RecordFileText("SIP", {Account("Gone", "1", "l", "p")}),
                 true, 12, 0, "1", "l", "p"},
        LoadCase{"EmptyPassword", RecordFileText("SIP", {Account("Сипнет", "1", "l", "")}), true,
                 10, 0, "1", "l", ""},
        LoadCase{"NoRecord", RecordFileText("SIP", {}), true, 12, 0, "old phone", "old login",
                 "old password"},
        LoadCase{"OtherRecordsPassedOver",
                 RecordFileText("OTHER", {Account("Сипнет", "1", "l", "p")}), true, 12, 0,
                 "old phone", "old login", "old password"},
        LoadCase{"LaterRecordWins",
                 RecordFileText("SIP", {Account("Сипнет", "1", "l", "p"),
                                        Account("FreeCall", "2", "m", "q")}),
                 true, 12, 0, "2", "m", "q"},
        LoadCase{"MissingAttribute",
                 RecordFileText("SIP", {Account("Сипнет", "1", "l", "p"),
                                        {{"NAME_SIP", kGood}, {"PHONE", kGood}, {"LOGIN", kGood}}}),
                 false, 12, 0, "old phone", "old login", "old password"},
        LoadCase{"ValueOfOddLength",
                 RecordFileText("SIP", {{{"NAME_SIP", kGood},
                                         {"PHONE", "A003100"},
                                         {"LOGIN", kGood},
                                         {"PASSWORD", kGood}}}),
                 false, 12, 0, "old phone", "old login", "old password"},
        LoadCase{"NotWellFormed",
                 RecordFileText("SIP", {Account("Сипнет", "1", "l", "p")}).substr(0, 60), false, 12,
                 0, "old phone", "old login", "old password"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the NotYetRead mark nothing is read; a read clears the mark, so a value typed afterwards
// is not overwritten by a second call.
TEST_F(TXMLSIPTest, ReadsOncePerRunWhileTheMarkIsSet) {
  WriteText(File(), RecordFileText("SIP", {Account("Сипнет", "1", "l", "p")}));
  EXPECT_FALSE(store.LoadOncePerRun()) << "not marked: no read";
  EXPECT_EQ(setup->SipLogin, "old login");
  store.NotYetRead = true;
  EXPECT_TRUE(store.LoadOncePerRun());
  EXPECT_FALSE(store.NotYetRead);
  setup->SipLogin = "typed";
  EXPECT_FALSE(store.LoadOncePerRun());
  EXPECT_EQ(setup->SipLogin, "typed");
}

TEST_F(TXMLSIPTest, AKeptCopyThatCannotBeWrittenIsLoggedNotRaised) {
  for (const bool writable : {true, false}) {
    // This clears what the pass before left, whether that was a file or a folder.
    std::filesystem::remove_all(File());
    // A folder in the file's place cannot be written over.
    if (!writable) std::filesystem::create_directory(File());
    std::vector<std::string> log;
    // KeepCopy takes a log callback: a successful write logs nothing, and a failed one logs
    // exactly one line that begins with a fixed text naming the path.
    store.KeepCopy([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(std::filesystem::is_regular_file(File()), writable);
    EXPECT_EQ(log.size(), writable ? 0u : 1u);
    if (!writable) {
      EXPECT_EQ(log.front().rfind("The SIP account is not kept in " + File().string() + ": ", 0),
                0u)
          << log.front();
    }
  }
}

TEST_F(TXMLSIPTest, DeleteOnlyRemovesTheFile) {
  // Save(true) after a write removes the file and leaves the setup fields unchanged.
  store.Save(false);
  store.Save(true);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(setup->SipPassword, "old password");
}

// Once the file's password has been loaded, WriteLog removes it from every line, even after the
// setup's own copy has been cleared; it is replaced by nothing, so two spaces remain.
TEST_F(TXMLSIPTest, LogCutsThePasswordTheFileHoldsAfterTheWizardStateLetItGo) {
  WriteText(File(), RecordFileText("SIP", {Account("Сипнет", "1", "l", "sip-pass-77")}));
  ASSERT_TRUE(store.Load());
  setup->SipPassword.clear();  // another provider chosen on the page
  WriteLog("REGISTER sip-pass-77 done");
  const std::string log = ReadText(env.program.Path() / "LOG.TXT");
  EXPECT_NE(log.find("REGISTER  done"), std::string::npos) << log;
  EXPECT_EQ(log.find("sip-pass-77"), std::string::npos) << log;
}

}  // namespace
