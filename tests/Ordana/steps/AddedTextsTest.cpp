// The wizard's own texts, beyond the language keys every scenario carries, against a scenario
// whose language section lacks them: every page type builds without the missing-text message,
// and the pages that show such a text show its built-in form in the language in use.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TXML.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/router/TStepDevicePass.h"
#include "Ordana/steps/router/TStepLoginPassword.h"
#include "Ordana/steps/router/TStepModemPassword.h"
#include "Ordana/steps/router/TStepPath.h"
#include "Ordana/steps/wifi/TStepWLANsetup.h"
#include "Platform/xml/XmlDocument.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/BuildPaths.h"

namespace {

// Keys of the sample scenario that the wizard adds to the scenario's own.
const char* const kWizardOwnKeys[] = {
    "cbSHOW_PASSWORD",   "LoginPasswordBadChar", "laDIAGNOTE",      "DiagPathMissing",
    "DiagPathNotFolder", "DiagPathNotWritable",  "WLAN_WEP_WARNING"};

// The real language texts over the sample scenario without the wizard's own keys.
class ScenarioKeysOnly {
 public:
  // Writes the sample steps.xml, with the wizard's own keys taken out of every entry, into the
  // rig's program folder. It then loads the language from that copy, makes it the global language
  // in `language`, and points the rig's three text hooks at it.
  ScenarioKeysOnly(StepRig& rig, const std::string& language) {
    const std::string file = rig.ProgramDir().toStdString() + "steps.xml";
    // Read from the build's program folder rather than the rig's copy, so every test starts from
    // the full sample.
    const auto doc =
        platform::xml::XmlDocument::LoadFile(std::string(build_paths::kProgramDir) + "/steps.xml");
    // The entries are the children of the root's second child. Each key must be present and
    // removed, so the test fails if the sample stops carrying one; the key is encoded as the file
    // stores it.
    for (platform::xml::XmlElement entry : doc.Root().Children().at(1).Children())
      for (const char* key : kWizardOwnKeys)
        EXPECT_TRUE(entry.RemoveAttribute(EncodeText(QString(key)).toStdString())) << key;
    doc.SaveToFile(file);
    // The language reports texts it cannot find through `messages`; `MissingTextMessages` filters
    // them afterwards.
    lang_ = std::make_unique<TXMLLang>(file, &messages);
    lang_->CaptionSetter = TStepPage::SetCaption;
    Lang = lang_.get();
    CurrentLanguage = language;
    TXMLLang* lang = lang_.get();
    // The hooks hold a raw pointer to the language this object owns, so they are only valid while
    // this object lives.
    rig.Services().languageText = [lang](const QString& key) {
      return lang->GetText(key.toStdString());
    };
    rig.Services().translateControl = [lang](QObject& control) { lang->TranslateControl(control); };
    rig.Services().addedText = [lang](const AddedText& text) { return lang->GetAddedText(text); };
  }
  // Puts the globals back to no language and RUSSIAN; the rig's hooks are left as they are.
  ~ScenarioKeysOnly() {
    Lang = nullptr;
    CurrentLanguage = "RUSSIAN";
  }
  // Of everything shown, only messages starting with "[005]" count as missing-text messages.
  std::vector<QString> MissingTextMessages() const {
    std::vector<QString> missing;
    for (const QString& text : messages.shown)
      if (text.startsWith("[005]")) missing.push_back(text);
    return missing;
  }

  RecordingMessageBox messages;

 private:
  std::unique_ptr<TXMLLang> lang_;
};

// Each text is followed by a newline, so an empty list gives "" and a failure prints one message
// per line.
std::string Join(const std::vector<QString>& texts) {
  std::string joined;
  for (const QString& text : texts) joined += text.toStdString() + "\n";
  return joined;
}

class AddedTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(AddedTexts, EveryPageTypeBuildsWithoutTheMissingTextMessage) {
  ConsoleStepsRig rig("R-5320W", ModelProfile("R-5320W"));
  ScenarioKeysOnly texts(rig, GetParam());
  // A folder picker that returns an empty string, so a page that asks for a folder gets none.
  rig.Services().pickers.folder = [](QWidget*, const QString&) { return QString(); };
  std::string pages;
  const auto& table = StepTypeTable();
  // The code is the index into the step type table; only page kinds that the factory has
  // registered are run.
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (table[code].kind != StepKind::Page ||
        !rig.Factory().IsRegistered(static_cast<uint16_t>(code)))
      continue;
    pages += std::string(table[code].typeName) + " ";
    rig.Run(table[code].typeName, {"NEXT", "BACK"});
  }
  EXPECT_EQ(Join(texts.MissingTextMessages()), "") << "pages built: " << pages;
}

TEST_P(AddedTexts, ThePagesShowTheBuiltInTextsOfTheLanguage) {
  const bool english = GetParam() == "ENGLISH";
  const auto builtIn = [&](const AddedText& text) { return BuiltInText(text, GetParam()); };
  ConsoleStepsRig rig("R-5320W", ModelProfile("R-5320W"));
  ScenarioKeysOnly texts(rig, GetParam());

  auto* login = dynamic_cast<TStepLoginPassword*>(rig.Run("login_password", {"NEXT"}).step);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->ShowBox->text(), english ? "Show the password" : "Показать пароль");
  login->LoginEdit->setText("alice");
  // The "\r" in the password makes Apply refuse to go on and show the bad-character note among the
  // window's labels.
  login->PasswordEdit->setText("a\rb");
  // Apply is handed a button named NEXT, as if the user had pressed it.
  QPushButton next;
  next.setObjectName("NEXT");
  bool proceed = true;
  login->Apply(&next, proceed);
  EXPECT_FALSE(proceed);
  QStringList notes;
  for (const QLabel* label : rig.Pages().HostWindow().findChildren<QLabel*>())
    notes << label->text();
  EXPECT_TRUE(notes.contains(builtIn(addedtexts::kLoginPasswordBadChar)))
      << notes.join("|").toStdString();

  // Both password pages must show a visible checkbox carrying the built-in show-password text.
  for (const char* type : {"step_device_pass", "modem_password"}) {
    TStep* page = rig.Run(type, {"NEXT", "CANCEL"}).step;
    ASSERT_NE(page, nullptr) << type;
    bool found = false;
    for (const QCheckBox* box : rig.Pages().HostWindow().findChildren<QCheckBox*>())
      found = found || (box->isVisibleTo(&rig.Pages().HostWindow()) &&
                        box->text() == builtIn(addedtexts::kShowPassword));
    EXPECT_TRUE(found) << type;
  }

  // The picker now returns a folder that does not exist under the program folder, so Browse leads
  // to the missing-path note.
  rig.Services().pickers.folder = [&rig](QWidget*, const QString&) {
    return rig.ProgramDir() + "missing";
  };
  auto* path = dynamic_cast<TStepPath*>(rig.Run("step_path", {"NEXT"}).step);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->ArchiveNote->text(), builtIn(addedtexts::kDiagArchiveNote));
  QTest::mouseClick(path->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(path->ProblemNote->text(), builtIn(addedtexts::kDiagPathMissing));

  auto* wlan = dynamic_cast<TStepWLANsetup*>(rig.Run("wlan_setup", {"NEXT"}).step);
  ASSERT_NE(wlan, nullptr);
  EXPECT_EQ(wlan->laWepWarning->text(), builtIn(addedtexts::kWlanWepWarning));

  EXPECT_EQ(Join(texts.MissingTextMessages()), "");
}

// The language name becomes the test name's suffix, e.g.
// `Languages/AddedTexts.ThePagesShowTheBuiltInTextsOfTheLanguage/ENGLISH`.
INSTANTIATE_TEST_SUITE_P(Languages, AddedTexts, ::testing::Values("RUSSIAN", "ENGLISH"),
                         [](const auto& info) { return info.param; });

}  // namespace
