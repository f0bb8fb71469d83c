// The short report as the sample scenario links it, on the real main window: from the main menu
// to the report page, "Далее" to the archive and the result page; a folder gone
// meanwhile leads back to the page, which says why.
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/steps/report/TS_SIP_REPORT.h"
#include "Ordana/steps/shell/TStepMenu.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "tests/Ordana/steps/ZipMembers.h"

namespace fs = std::filesystem;

namespace {

struct ReportWalk : ::testing::Test {
  ShellFixture f;
  std::unique_ptr<TXMLLang> lang;
  fs::path folder, tmp;

  void SetUp() override {
    CurrentLanguage = "RUSSIAN";
    lang = std::make_unique<TXMLLang>((f.programDir + "steps.xml").toStdString());
    Lang = lang.get();
    Lang->CaptionSetter = TStepPage::SetCaption;
    f.services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
    f.services.translateControl = [](QObject& control) { Lang->TranslateControl(control); };
    f.Start();
    folder = f.dir.path().toStdString() + "/reports";
    tmp = f.dir.path().toStdString() + "/tmp";
    fs::create_directories(folder);
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    f.setup->DiagDir = QString::fromStdString(folder.string());
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    f.main.reset();
    Lang = nullptr;
  }
  std::string Log() const {
    std::string text;
    for (const std::string& line : f.log) text += line + "\n";
    return text;
  }
  // The page on the screen: the owner of the navigation buttons (an action's chain runs nested
  // in it, so the factory's current step stays the action).
  TStep* Shown() const {
    return f.main->NavButtons().empty() ? nullptr : f.main->NavButtons().front().Step;
  }
  bool Reaches(const std::string& step) const { return Shown() && Shown()->Name == step; }
  // The main menu's report line, clicked.
  void ChooseReportFromTheMenu() {
    f.factory->RunStep(1101);
    ASSERT_EQ(f.Step(), "Main_Menu");
    for (const MenuItem& item : TStepMenu::MenuItems(*f.setup))
      if (item.Trans.NameTrans == "Report") {
        QTest::mouseClick(item.Label, Qt::LeftButton);
        break;
      }
    ASSERT_EQ(f.Step(), "ReportPath");
  }
};

TEST_F(ReportWalk, FromTheMenuToTheArchiveAndTheResultPage) {
  ChooseReportFromTheMenu();
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  ASSERT_TRUE(Reaches("ReportDone")) << Log();
  const std::string name = f.setup->DiagFileName;
  EXPECT_TRUE(
      QRegularExpression("^SIP\\d{12}\\.ZIP$").match(QString::fromStdString(name)).hasMatch())
      << name;
  EXPECT_TRUE(fs::exists(folder / name));
  EXPECT_EQ(ZipMembers((folder / name).string()).size(), 4u) << "the network reports; no log yet";
  EXPECT_TRUE(f.messages.empty());
}

TEST_F(ReportWalk, AFolderGoneMeanwhileLeadsBackToThePageWhichSaysWhy) {
  ChooseReportFromTheMenu();
  fs::remove(folder);
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  ASSERT_TRUE(Reaches("ReportPath")) << Log();
  auto* page = dynamic_cast<TS_SIP_REPORT*>(Shown());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->ProblemNote->isVisible());
  EXPECT_EQ(page->ProblemNote->text(), "Такой папки нет. Выберите существующую папку.");
  EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
