/*
 * Tests TXMLLang, which looks up interface texts by key in the languages section of a scenario
 * file. Each language is an element named by its code, with its title in xmlns and its key/text
 * pairs as attributes, all encoded with EncodeText. A missing key shows "[005] " plus the
 * language's ComRecNotPresent text and the key through IMessageBox and leaves the caller's string
 * as it was; FindText is the silent lookup. The file is read again after FileMayHaveChanged or
 * ReadAhead, and a broken file throws XmlFileError naming it. CurrentLanguage is a global matched
 * in any case, which TearDown resets.
 */
#include "Ordana/engine/TXMLLang.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/IMessageBox.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace {

struct LanguageSpec {
  std::string code, title;
  std::vector<std::pair<std::string, std::string>> texts;
};

// Every element name, attribute name and value written to the test file goes through this, since
// TXMLLang decodes them on reading.
std::string Enc(const std::string& utf8) {
  return EncodeText(QString::fromStdString(utf8)).toStdString();
}

// A scenario file with an empty steps part and the given languages.
std::string ScenarioText(const std::vector<LanguageSpec>& languages) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scenario>\n  <steps/>\n  <!-- texts -->\n  "
      "<languages>\n";
  for (const auto& language : languages) {
    // The element name is the language code, and the title travels in the xmlns attribute.
    xml += "    <" + Enc(language.code) + " xmlns=\"" + Enc(language.title) + "\"";
    for (const auto& [key, text] : language.texts) xml += " " + Enc(key) + "=\"" + Enc(text) + "\"";
    xml += "/>\n";
  }
  return xml + "  </languages>\n</scenario>\n";
}

class RecordingMessageBox : public IMessageBox {
 public:
  // Records each caption/text pair so tests can count and compare the messages shown.
  void Show(const QString& caption, const QString& text) override {
    shown.emplace_back(caption, text);
  }
  std::vector<std::pair<QString, QString>> shown;
};

class TXMLLangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.MakeSetup();
    // GERMAN has no texts at all, not even ComRecNotPresent, so it exercises the fallback message.
    // The <%DeviceName%> text tests placeholder replacement.
    Write({{"RUSSIAN",
            "Русский",
            {{"ComRecNotPresent", "Нет текста"},
             {"NotAdmin", " Нет прав."},
             {"laORVK1", "Интернет-"}}},
           {"ENGLISH",
            "English",
            {{"ComRecNotPresent", "No text"},
             {"EnglishOnly", "only here"},
             {"Device", "Set up <%DeviceName%> and <%DeviceName%>"}}},
           {"GERMAN", "Deutsch", {}}});
  }
  // CurrentLanguage is global, so it is reset here for the next test.
  void TearDown() override { CurrentLanguage = "RUSSIAN"; }
  void Write(const std::vector<LanguageSpec>& languages) {
    WriteText(File(), ScenarioText(languages));
  }
  std::filesystem::path File() const { return env.program.Path() / "steps.xml"; }

  EngineFixture env;
  RecordingMessageBox box;
  // Built before SetUp writes the file, so the file is only read at the first lookup.
  TXMLLang lang{(env.program.Path() / "steps.xml").string(), &box};
};

TEST_F(TXMLLangTest, LowerCaseLanguageMatches) {
  CurrentLanguage = "russian";
  EXPECT_EQ(lang.GetText("NotAdmin"), QString::fromUtf8(" Нет прав."));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TXMLLangTest, KeyOfAnotherLanguageOnlyGivesOneMessageAndEmptyText) {
  QString text;
  lang.GetText("EnglishOnly", text);
  EXPECT_TRUE(text.isEmpty());
  ASSERT_EQ(box.shown.size(), 1u);
  // RUSSIAN is current, so its ComRecNotPresent text forms the message; the key's presence under
  // ENGLISH does not count.
  EXPECT_EQ(box.shown[0].first, QString::fromUtf8("Сообщение"));
  EXPECT_EQ(box.shown[0].second, QString::fromUtf8("[005] Нет текста EnglishOnly"));
}

// The quiet lookup finds what GetText finds and reports nothing for a key the file lacks.
TEST_F(TXMLLangTest, FindTextIsQuietAboutAMissingKey) {
  QString text = "before";
  EXPECT_FALSE(lang.FindText("EnglishOnly", text));
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(box.shown.empty());
  EXPECT_TRUE(lang.FindText("NotAdmin", text));
  EXPECT_EQ(text, QString::fromUtf8(" Нет прав."));
}

TEST_F(TXMLLangTest, MissingTextKeepsWhatTheCallerHeld) {
  QString text = "before";
  lang.GetText("NoSuchKey", text);
  EXPECT_EQ(text, "before");
}

TEST_F(TXMLLangTest, NoMatchingLanguageChangesNothingAndShowsNothing) {
  CurrentLanguage = "FRENCH";
  QString text = "before";
  lang.GetText("NotAdmin", text);
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TXMLLangTest, MissingComRecNotPresentUsesAFixedTextInsteadOfRecursing) {
  CurrentLanguage = "GERMAN";
  // GERMAN lacks ComRecNotPresent, so a fixed text is used even when the missing key is
  // ComRecNotPresent itself. Looking it up again would recurse.
  EXPECT_TRUE(lang.GetText("NotAdmin").isEmpty());
  EXPECT_TRUE(lang.GetText("ComRecNotPresent").isEmpty());
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].second, QString::fromUtf8("[005] Нет текста для ключа NotAdmin"));
  EXPECT_EQ(box.shown[1].second, QString::fromUtf8("[005] Нет текста для ключа ComRecNotPresent"));
}

TEST_F(TXMLLangTest, BadlyEncodedTextIsReportedAsMissing) {
  // Every name and the "No text" value go through Enc, but the value of Bad is written raw and
  // does not decode. It counts as missing, and the message uses this file's "No text".
  WriteText(File(), "<s><steps/><l><" + Enc("RUSSIAN") + " xmlns=\"" + Enc("R") + "\" " +
                        Enc("ComRecNotPresent") + "=\"" + Enc("No text") + "\" " + Enc("Bad") +
                        "=\"A00G1\"/></l></s>");
  QString text;
  lang.GetText("Bad", text);
  EXPECT_TRUE(text.isEmpty());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].second, "[005] No text Bad");
}

TEST_F(TXMLLangTest, DeviceNameReplacesTheFirstPlaceholderOnly) {
  CurrentLanguage = "ENGLISH";
  // Without a current device, the placeholder stays as written.
  EXPECT_EQ(lang.GetText("Device"),
            "Set up <%DeviceName%> and <%DeviceName%>");  // no current device
  FakeDevice device;
  env.state->DeviceFacts = &device;
  env.state->CurrentDevice = device.Dev();
  // Only the first placeholder takes the device's official name.
  EXPECT_EQ(lang.GetText("Device"), "Set up Orvek R-5300 and <%DeviceName%>");
  device.officialName.clear();  // a model the database does not know
  // An empty official name is inserted as is, leaving two spaces.
  EXPECT_EQ(lang.GetText("Device"), "Set up  and <%DeviceName%>");
  EXPECT_EQ(lang.GetText("EnglishOnly"), "only here");
}

TEST_F(TXMLLangTest, LoadLanguagesInFileOrder) {
  QStringList titles{"stale"};
  // The list passed in is replaced, not appended to: "stale" is dropped, and titles come back in
  // file order, as do LanguageCodes.
  lang.LoadLanguages(titles);
  EXPECT_EQ(lang.LanguageCodes, (QStringList{"RUSSIAN", "ENGLISH", "GERMAN"}));
  EXPECT_EQ(lang.LanguageTitles, (QStringList{QString::fromUtf8("Русский"), "English", "Deutsch"}));
  EXPECT_EQ(titles, lang.LanguageTitles);
}

TEST_F(TXMLLangTest, TranslateControlCaptionsByObjectName) {
  std::vector<std::pair<QString, QString>> captions;
  // TranslateControl uses the control's objectName as the key and hands the text found to
  // CaptionSetter.
  lang.CaptionSetter = [&](QObject& control, const QString& caption) {
    captions.emplace_back(control.objectName(), caption);
  };
  QObject named, unnamed;
  named.setObjectName("laORVK1");
  unnamed.setObjectName("laUnknown");
  lang.TranslateControl(named);
  // An unknown name shows the missing-text message and never calls CaptionSetter.
  lang.TranslateControl(unnamed);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0].second, QString::fromUtf8("Интернет-"));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].second, QString::fromUtf8("[005] Нет текста laUnknown"));
}

// An edited file is read again at the next step (each step says the file may have changed).
TEST_F(TXMLLangTest, ChangedFileIsReadAgain) {
  EXPECT_EQ(lang.GetText("NotAdmin"), QString::fromUtf8(" Нет прав."));
  Write({{"RUSSIAN", "Русский", {{"NotAdmin", "changed, and longer than before"}}}});
  // Marks the file as possibly changed, so the next lookup reads it again and sees the longer
  // text.
  TXMLLang::FileMayHaveChanged();
  EXPECT_EQ(lang.GetText("NotAdmin"), "changed, and longer than before");
}

// Read ahead on a worker thread, the texts are those of the file as it is when they are asked
// for: a change or a fault after the read ahead is seen.
TEST_F(TXMLLangTest, ReadAheadGivesTheFileAsItIsWhenAskedFor) {
  lang.ReadAhead();
  EXPECT_EQ(lang.GetText("NotAdmin"), QString::fromUtf8(" Нет прав."));
  // Writing after the read ahead must still win: GetText sees the file as it is at the moment it
  // is called.
  lang.ReadAhead();
  Write({{"RUSSIAN", "Русский", {{"NotAdmin", "changed, and longer than before"}}}});
  EXPECT_EQ(lang.GetText("NotAdmin"), "changed, and longer than before");
  lang.ReadAhead();
  WriteText(File(), "<scenario><steps/></scenario>");
  // The fault of a file without a language section surfaces at GetText, not at ReadAhead.
  EXPECT_THROW(lang.GetText("NotAdmin"), XmlFileError);
}

TEST_F(TXMLLangTest, FileFaultsNameTheFile) {
  const struct {
    std::string content;
    std::string fault;
  } cases[] = {
      {"<scenario><steps/><languages>", "steps.xml:1:"},
      {"<scenario><steps/></scenario>", "steps.xml: there is no language section"},
      {"<s><steps/><l><A00G1 xmlns=\"A\"/></l></s>",
       "steps.xml: the language element A00G1 has a malformed name"},
  };
  for (const auto& c : cases) {
    WriteText(File(), c.content);
    try {
      lang.GetText("NotAdmin");
      ADD_FAILURE() << c.content;
    } catch (const XmlFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove(File());
  // A deleted file is also reported as XmlFileError, not as missing texts.
  EXPECT_THROW(lang.GetText("NotAdmin"), XmlFileError);
}

}  // namespace
