/*
 * Tests of the wizard's main window, run through ShellFixture on a program folder laid out from
 * the sample scenario. Each test starts the window, sometimes with MainWindowHooks in place of
 * platform calls, then clicks buttons or runs steps through the factory. It then checks the step
 * on the screen, the messages and questions the fixture collected, and the files left in the
 * folder. Several tests swap the class made for TStepWeb steps for a small local step (veto,
 * input, stopping action, throwing page) to reach navigation, progress and error paths. The
 * shutdown tests record their hook calls in a vector to check the order the window keeps.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TStepWeb.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TemplateValues.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "Ordana/shell/Gauge.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/shell/TfmAbout.h"
#include "Ordana/shell/TfmWEB.h"

namespace {

// Walks the scenario from Start through an HTML page, a text page, a failed search, a device set
// by hand, the family menu and Finish, then leaves by EXIT, checking the skin's geometry and the
// life of the expanded page html/tmp.htm along the way.
TEST(MainWindow, WalksTheSampleScenario) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  EXPECT_TRUE(main.StartAllowed());
  EXPECT_EQ(main.size(), QSize(630, 476)) << "the window takes its size from the skin";
  EXPECT_EQ(f.Step(), "Start");
  EXPECT_EQ(f.SubTitle(), "Добро пожаловать");
  EXPECT_EQ(main.TitleLineText(TitleLine::MasterName), "версия 1.4.18");
  ASSERT_NE(f.Button("NEXT"), nullptr);
  // A QRect is x, y, width, height: NEXT is 80 by 24 at 266,437, and the Preparation page checks
  // the same rectangle with BACK 100 pixels to its left at 166.
  EXPECT_EQ(f.Button("NEXT")->geometry(), QRect(266, 437, 80, 24))
      << "NEXT stands where it stands on the pages with BACK";
  EXPECT_EQ(f.Button("EXIT")->geometry(), QRect(538, 437, 80, 24));
  EXPECT_EQ(f.Button("NEXT")->text(), "Далее");
  EXPECT_TRUE(TADS4::ReadExitMark(f.programDir.toStdString()))
      << "step 401 marks the last run clean";
  // The expanded copy first appears with the next page, so its absence here shows the start page
  // was not expanded.
  EXPECT_FALSE(QFile::exists(f.programDir + "html/tmp.htm")) << "step 401 is shown as it is";
  Screenshot(main, "01-start");

  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "Preparation");
  EXPECT_EQ(f.Button("BACK")->geometry(), QRect(166, 437, 80, 24));
  EXPECT_EQ(f.Button("NEXT")->geometry(), QRect(266, 437, 80, 24));
  EXPECT_EQ(f.Button("EXIT")->geometry(), QRect(538, 437, 80, 24));
  const QString tmp = f.programDir + "html/tmp.htm";
  ASSERT_TRUE(QFile::exists(tmp));
  // Zero-initialised so a failed stat leaves no stale mode to compare.
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(tmp).constData(), &st), 0);
  // Masking with 0777 drops the file-type bits; 0600 leaves reading and writing to the file's
  // owner only, since the expanded page can hold device values.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(main.Browser()->toPlainText().contains("Перед началом"))
      << main.Browser()->toPlainText().toStdString();
  Screenshot(main, "02-html-page");

  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "Notes");
  EXPECT_TRUE(main.TextView()->isVisible());
  EXPECT_TRUE(main.TextView()->toPlainText().contains("Что понадобится"));
  Screenshot(main, "03-text-page");

  // No device layer here: the search fails and says so.
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  // The search ends on its own; qWaitFor keeps processing events for up to 5 seconds until its
  // failure page is shown, and the streamed step names where it stopped otherwise.
  EXPECT_TRUE(QTest::qWaitFor([&f] { return f.Step() == "DeviceNotFound"; }, 5000)) << f.Step();
  Screenshot(main, "03a-device-not-found");
  QTest::mouseClick(f.Button("BACK"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "Notes");

  // The page after an identification, as the search leaves the current device.
  TXMLDevice database(*f.setup);
  // Stands in for what an identification leaves; it lives on the stack, so CurrentDevice and the
  // template fill are reset before the test ends.
  TDev device;
  device.IP = "192.168.1.1";
  device.Model = "R-5300";
  device.Firmware = "V2.0(AB.1) | 01/06/2009";
  device.Status = 0;
  database.GetDevice(device.Model, device.Device);
  f.setup->CurrentDevice = &device;
  TemplateSources sources;
  // Device keys of a page are resolved from the setup and the database, every other key through
  // FillTemplate with these sources.
  sources.deviceValue = [&](const QString& key) {
    return DeviceTemplateValue(*f.setup, database, key);
  };
  TStepWeb::SetTemplateFill(
      [&](const QString& key) { return FillTemplate(*f.setup, key, sources); });
  // Runs step 1002 directly, skipping the search that failed above.
  f.factory->RunStep(1002);
  EXPECT_EQ(f.Step(), "DeviceFound");
  EXPECT_TRUE(main.Browser()->toPlainText().contains("Orvek R-5300"))
      << main.Browser()->toPlainText().toStdString();
  EXPECT_TRUE(main.Browser()->toPlainText().contains("V2.0(AB.1) | 01/06/2009"));
  Screenshot(main, "03b-device-found");

  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.Shown(), "Main_Menu") << "the identified device leads to its family's main menu";
  f.factory->RunStep(12);
  EXPECT_EQ(f.Step(), "Finish");
  EXPECT_EQ(main.TitleLineText(TitleLine::StepName), "Добро пожаловать в Интернет!");
  Screenshot(main, "04-finish");
  QTest::mouseClick(f.Button("BACK"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "DeviceFound");
  // The fill is static and its lambda refers to sources, database and device by reference, so it
  // is replaced by a constant one before these locals go away.
  TStepWeb::SetTemplateFill([](const QString&) { return QStringLiteral("-"); });
  f.setup->CurrentDevice = nullptr;

  // EXIT hides the window, sets both the services' exit flag and the setup's EndRequested, and
  // deletes the expanded page.
  QTest::mouseClick(f.Button("EXIT"), Qt::LeftButton);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(f.services.exitFlag);
  EXPECT_TRUE(f.setup->EndRequested);
  EXPECT_FALSE(QFile::exists(tmp)) << "the expanded page is removed at exit";
  // The streamed message is built only when the check fails, that is when messages is not empty,
  // so front() always has an element to read.
  EXPECT_TRUE(f.messages.empty()) << f.messages.front().toStdString();
}

// A long page's scroll bar follows its text: the handle, darker than its groove, is at the top
// while the text is at its top and at the bottom once scrolled to the end.
TEST(MainWindow, TheScrollBarOfALongPageFollowsTheText) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  QTextBrowser* browser = main.Browser();
  ASSERT_TRUE(browser->isVisible()) << "the welcome page is an HTML page";
  QString text;
  // Eighty paragraphs are more than the browser's height holds, so the vertical bar must appear.
  for (int i = 1; i <= 80; ++i) text += QString("<p>Строка %1</p>").arg(i);
  browser->setHtml(text);
  // Lets the document lay out so the bar's range is known before it is checked.
  QApplication::processEvents();
  QScrollBar* bar = browser->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_GT(bar->maximum(), bar->minimum());
  // The lightness across the middle of the bar, near its top end or near its bottom end.
  const auto lightness = [bar](bool top) {
    const QImage image = bar->grab().toImage();
    // Samples one bar width plus a few pixels in from each end: for a bar 16 wide and 300 high, y
    // is 20 near the top and 279 near the bottom.
    const int y = top ? image.width() + 4 : image.height() - image.width() - 5;
    return QColor(image.pixel(image.width() / 2, y)).lightness();
  };
  bar->setValue(bar->minimum());
  // The handle is darker than its groove, so the end it sits at gives the lower lightness.
  EXPECT_LT(lightness(true), lightness(false)) << "the handle is at the top";
  bar->setValue(bar->maximum());
  EXPECT_LT(lightness(false), lightness(true)) << "the handle is at the bottom";
}

// An expanded page left behind by a run that was killed must not stay on disk, so Start removes it
// before showing anything.
TEST(MainWindow, ExpandedPageLeftByAKilledRunIsRemovedAtStart) {
  ShellFixture f;
  const QString tmp = f.programDir + "html/tmp.htm";
  QFile left(tmp);
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  left.write("<html><body>WAN password: s3cr3t</body></html>");
  left.close();
  f.Start();
  EXPECT_FALSE(QFile::exists(tmp));
}

// Tests take the sample files the build laid out, never what a run wrote beside them.
TEST(ProgramFolder, IsMadeFromThePristineSampleOnly) {
  QTemporaryDir dir;
  const QString built = dir.path() + "/built", fresh = dir.path() + "/fresh";
  // Lays out the sample as the build provides it, then writes stray run files into it.
  MakeProgramFolder(built);
  for (const char* leftover : {"html/tmp.htm", "LOG.TXT", "rbacktmp.ini"}) {
    QFile file(built + "/" + leftover);
    // Opening for writing creates the file empty; it closes when the loop body ends.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Builds a second folder taking the first as its source, which must copy the sample files but
  // none of the stray ones.
  MakeProgramFolder(fresh, built);
  for (const char* sample :
       {"steps.xml", "SETUP.INI", "html/start.htm", "html/wizard.css", "images/top.jpg"})
    EXPECT_TRUE(QFile::exists(fresh + "/" + sample)) << sample;
  for (const char* leftover : {"html/tmp.htm", "LOG.TXT", "rbacktmp.ini"})
    EXPECT_FALSE(QFile::exists(fresh + "/" + leftover)) << leftover;
}

TEST(MainWindow, UncleanExitStartsTheRecoveryStep) {
  ShellFixture f;
  // A mark written as not clean makes the hooked lastExitClean report a crashed run, so the window
  // opens on the recovery step.
  TADS4::WriteExitMark(f.programDir.toStdString(), false);
  MainWindowHooks hooks = f.Hooks();
  hooks.lastExitClean = [&f] { return TADS4::ReadExitMark(f.programDir.toStdString()); };
  f.Start(hooks);
  EXPECT_EQ(f.Step(), "Recovery");
  EXPECT_EQ(f.SubTitle(), "Восстановление");
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "Start");
  // Leaving the recovery page writes the clean mark again.
  EXPECT_TRUE(TADS4::ReadExitMark(f.programDir.toStdString()));
}

TEST(MainWindow, FirstActivationRunsOnceAndWarnsNonAdministrators) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  hooks.isAdmin = [] { return false; };
  hooks.getText = [](const QString& key) {
    // Every other key gives an empty text, so only the rights warning has content.
    return key == "NotAdmin" ? QString(" no rights") : QString();
  };
  TfmMAIN& main = f.Start(hooks);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "[002] no rights");
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  // Calls activation a second time directly; the once-only work must neither warn again nor move
  // the wizard back.
  main.FormActivate();  // a later activation does nothing
  EXPECT_EQ(f.Step(), "Preparation");
  EXPECT_EQ(f.messages.size(), 1u);
}

TEST(MainWindow, OldKernelIsRefused) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  hooks.kernelSupported = [] { return false; };
  hooks.getText = [](const QString& key) {
    return key == "Windows2000XP" ? QString("unsupported") : QString();
  };
  // Built directly rather than through Start, so only the constructor's kernel check runs.
  TfmMAIN main(f.programDir, {"Ordana"}, f.services, hooks);
  EXPECT_FALSE(main.StartAllowed());
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "[003] unsupported");
}

// A page that keeps the user on it until allowed to leave.
class VetoPage : public TStep {
 public:
  using TStep::TStep;
  // Static and shared by every VetoPage, they keep their values for the rest of the test program;
  // ApplyVetoKeepsThePage counts on them being at their initial values.
  static inline bool allow = false;
  static inline int applies = 0;
  bool HasApply() const override { return true; }
  // Each NEXT calls Apply once; leaving proceed false keeps the wizard on this page.
  void Apply(QObject*, bool& proceed) override {
    ++applies;
    proceed = allow;
  }
};

TEST(MainWindow, ApplyVetoKeepsThePage) {
  ShellFixture f;
  // Every step of type TStepWeb in the scenario is made as a VetoPage from now on.
  f.factory->Substitute("TStepWeb", CreatorOf<VetoPage>());
  f.Start();
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(VetoPage::applies, 1);
  EXPECT_EQ(f.Step(), "Start");
  VetoPage::allow = true;
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.Step(), "Preparation");
}

// A page with one input on its panels.
class InputPage : public TStepPage {
 public:
  using TStepPage::TStepPage;

 protected:
  // Each showing of the page calls Build, which adds one more edNAME line edit to the window.
  void Build(QWidget* inner) override {
    auto* edit = new QLineEdit;
    edit->setObjectName("edNAME");
    PlaceInput(inner, edit, QString(), 40, 27, 200);
  }
};

// Each showing of a page builds its controls anew; the earlier ones go out of sight, so neither
// the focus nor a click reaches them under the page on the screen.
TEST(MainWindow, OnlyThePageOnTheScreenKeepsItsControlsInSight) {
  ShellFixture f;
  f.factory->Substitute("TStepWeb", CreatorOf<InputPage>());
  TfmMAIN& main = f.Start();
  // Counts the edNAME edits now visible; each visible one adds one.
  const auto shown = [&main] {
    int visible = 0;
    for (QLineEdit* edit : main.findChildren<QLineEdit*>("edNAME")) visible += edit->isVisible();
    return visible;
  };
  EXPECT_EQ(shown(), 1);
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  ASSERT_EQ(f.Step(), "Preparation");
  QTest::mouseClick(f.Button("BACK"), Qt::LeftButton);
  ASSERT_EQ(f.Step(), "Start");
  // Three showings (Start, Preparation, Start again) leave three edits as children of the window,
  // yet only one is visible.
  EXPECT_EQ(main.findChildren<QLineEdit*>("edNAME").size(), 3u);
  EXPECT_EQ(shown(), 1);
}

TEST(MainWindow, ExitOnFinalMenuAsksWhatIsNotConfigured) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  ExitSummaryInput state;
  // The hook returns a copy of state at each call, so changing state between the clicks changes
  // what the second EXIT sees.
  hooks.exitSummaryInput = [&state] { return state; };
  TfmMAIN& main = f.Start(hooks);
  // Renaming the current step makes the window treat it as the final menu, where EXIT sums up what
  // is left unconfigured.
  f.factory->CurrentStep()->Name = "HQL_Menu";  // the page of the EXIT button
  state.wlanStatusOpen = true;
  // The fixture answers the question with no, which keeps the wizard open.
  f.answer = false;
  QTest::mouseClick(f.Button("EXIT"), Qt::LeftButton);
  ASSERT_EQ(f.asked.size(), 1u);
  EXPECT_EQ(f.asked[0], "\nБеспроводная сеть Wi-Fi не защищена.");
  EXPECT_TRUE(main.isVisible()) << "continue setting up";
  state = ExitSummaryInput();
  QTest::mouseClick(f.Button("EXIT"), Qt::LeftButton);
  EXPECT_EQ(f.asked.size(), 1u) << "all in order: closes without asking";
  EXPECT_FALSE(main.isVisible());
}

TEST(MainWindow, MenuButtonHiddenOnSomeVoipMenusUntilFinal) {
  // Arguments are the page name, the button name and whether the page is final: Menu is hidden on
  // this page only while it is not final.
  EXPECT_FALSE(TfmMAIN::IsTransitionShown("VOG_SIP_CODEC1", "Menu", false));
  EXPECT_TRUE(TfmMAIN::IsTransitionShown("VOG_SIP_CODEC1", "Menu", true));
  EXPECT_TRUE(TfmMAIN::IsTransitionShown("VOG_SIP_CODEC1", "NEXT", false));
  EXPECT_TRUE(TfmMAIN::IsTransitionShown("Other", "MENU", false));
}

// An action that stops at itself: the progress panel stays.
class StopAction : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  // Returns no next step, so the action stays on the screen with its progress panel.
  StepResult Work() override { return StepResult::None(); }
};

TEST(MainWindow, ActionsShareOneProgressPanelAndTheGaugeAdvances) {
  ShellFixture f;
  f.factory->Substitute("TStepWeb", CreatorOf<StopAction>());
  TfmMAIN& main = f.Start();
  // With every TStepWeb made a StopAction, the start step is already an action showing the gauge.
  EXPECT_TRUE(main.GaugeVisible());
  const int panels = main.findChildren<Gauge*>().size();
  EXPECT_EQ(panels, 1);
  f.factory->RunStep(10);
  EXPECT_EQ(main.findChildren<Gauge*>().size(), 1) << "the second action reuses the panel";
  EXPECT_TRUE(main.cursor().shape() == Qt::WaitCursor);
  // Sets the gauge to 2; its own timer then moves it on to 3 within 10 seconds.
  main.SetGaugeProgress(2);
  Gauge* gauge = main.findChildren<Gauge*>().front();
  EXPECT_TRUE(QTest::qWaitFor([gauge] { return gauge->Progress() == 3; }, 10000))
      << "the gauge timer ticks";
  Screenshot(main, "05-progress");
}

// A device that moves to another address shows it in its node's row (the first node's row is the
// first under the header); the grid grows to that row, and a new search empties it.
TEST(MainWindow, FoundDevicesGridShowsAMovedDevicesAddressInItsRow) {
  ShellFixture f;
  f.factory->Substitute("TStepWeb", CreatorOf<StopAction>());
  TfmMAIN& main = f.Start();
  QTableWidget* grid = main.NodeGridWidget();
  ASSERT_NE(grid, nullptr);
  // Node n goes to row n - 1: node 3 lands in row index 2 and the grid grows from one row to
  // three.
  main.ShowNodeAddress(3, "192.168.10.1");
  ASSERT_EQ(grid->rowCount(), 3);
  ASSERT_NE(grid->item(2, 0), nullptr);
  EXPECT_EQ(grid->item(2, 0)->text(), "192.168.10.1");
  main.ShowNodeAddress(1, "192.168.10.2");
  // Node 0 would be row -1, so it is ignored and the row count stays at 3.
  main.ShowNodeAddress(0, "192.168.10.9");  // the header row is no node's
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 0)->text(), "192.168.10.2");
  EXPECT_EQ(grid->item(2, 0)->text(), "192.168.10.1");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Устройство/IP"));
  EXPECT_TRUE(grid->isHidden()) << "the grid stays as the search left it";
  // Clearing leaves a single row with no item.
  main.ClearNodeGrid();
  EXPECT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0), nullptr);
}

TEST(MainWindow, FoundDevicesGridKeepsThePageColoursOnSelectedRows) {
  ShellFixture f;
  f.factory->Substitute("TStepWeb", CreatorOf<StopAction>());
  TfmMAIN& main = f.Start();
  QTableWidget* grid = main.NodeGridWidget();
  ASSERT_NE(grid, nullptr);
  grid->setRowCount(1);
  grid->setItem(0, 0, new QTableWidgetItem("192.168.1.1"));
  grid->setItem(0, 1, new QTableWidgetItem(""));
  grid->show();
  // Selecting the row must not change its colours: the empty cell keeps the background
  // 243,243,243.
  grid->selectRow(0);
  const QImage cells = grid->viewport()->grab().toImage();
  const QRect row = grid->visualRect(grid->model()->index(0, 1));
  EXPECT_EQ(QColor(cells.pixel(row.center())), QColor(243, 243, 243)) << "no selection colour";
  int darkest = 255;
  const QRect text = grid->visualRect(grid->model()->index(0, 0));
  // Scans every pixel of the address cell for its darkest grey, which must lie within 12 of 102.
  for (int y = text.top(); y <= text.bottom(); ++y)
    for (int x = text.left(); x < text.right(); ++x)
      darkest = std::min(darkest, qGray(cells.pixel(x, y)));
  EXPECT_NEAR(darkest, 102, 12) << "the text is drawn in the wizard's grey";
}

}  // namespace

namespace {

TEST(MainWindow, ShutdownRollsBackAfterTheExitFlagAndOpensTheStartPageEvenOnError) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  std::vector<std::string> order;
  // Each hook only records its call, and the rollback also throws, so the order and the error
  // handling show in order and messages.
  hooks.cancellableSleep = [&](int ms) { order.push_back("wait " + std::to_string(ms)); };
  hooks.rollbackPcChanges = [&] {
    order.push_back(f.services.exitFlag ? "rollback after exit flag" : "rollback before exit flag");
    throw std::runtime_error("rollback failed");
  };
  hooks.openStartPage = [&] { order.push_back("start page"); };
  TfmMAIN& main = f.Start(hooks);
  // Closing starts the shutdown: a 300 ms wait, the rollback once the exit flag is set, then the
  // start page even though the rollback threw.
  main.close();
  EXPECT_EQ(order,
            (std::vector<std::string>{"wait 300", "rollback after exit flag", "start page"}));
  ASSERT_EQ(f.messages.size(), 1u) << "the rollback's error is shown";
  EXPECT_EQ(f.messages[0], "rollback failed");
  // After the shutdown a step that is run changes nothing on the screen.
  f.factory->RunStep(10);
  EXPECT_EQ(f.Step(), "Start") << "no step runs after the shutdown began";
}

TEST(MainWindow, ShutdownSetsTheDeviceWebSessionTimeOutFirstAndIgnoresItsFailure) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  std::vector<std::string> order;
  // Records whether the exit flag was already set, then fails as if the device were unreachable.
  hooks.setDeviceWebSessionTimeout = [&] {
    order.push_back(f.services.exitFlag ? "web session after exit flag"
                                        : "web session before exit flag");
    throw std::runtime_error("device gone");
  };
  hooks.rollbackPcChanges = [&] { order.push_back("rollback"); };
  TfmMAIN& main = f.Start(hooks);
  main.close();
  // The timeout call comes before the exit flag, and its failure neither stops the rollback nor
  // reaches the user.
  EXPECT_EQ(order, (std::vector<std::string>{"web session before exit flag", "rollback"}));
  EXPECT_TRUE(f.messages.empty()) << "the failure is not shown";
}

TEST(MainWindow, ServiceModeClosesAtOnce) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  // The command line below carries this code, so the window starts in service mode.
  hooks.serviceModeCode = "/code";
  bool serviceMode = false;
  hooks.setServiceMode = [&](bool on) { serviceMode = on; };
  int rollbacks = 0;
  hooks.rollbackPcChanges = [&] { ++rollbacks; };
  // Both shutdown hooks bump one counter, so either call would show in the final check.
  hooks.setDeviceWebSessionTimeout = [&] { ++rollbacks; };
  f.main =
      std::make_unique<TfmMAIN>(f.programDir, QStringList{"Ordana", "/code"}, f.services, hooks);
  f.main->show();
  f.main->FormActivate();
  EXPECT_TRUE(serviceMode);
  f.main->close();
  EXPECT_EQ(rollbacks, 0);
}

TEST(MainWindow, HelpIconOpensTheAboutWindowOverThePageArea) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  // The page's name as the scenario's language texts give it, with a backslash.
  hooks.getText = [](const QString& key) {
    // Any other key gives back the key itself as its text.
    return key == "About.htm" ? QString("html\\about.htm") : key;
  };
  TfmMAIN& main = f.Start(hooks);
  main.move(100, 50);
  QTest::mouseClick(main.findChild<QLabel*>("imHelp"), Qt::LeftButton);
  auto* about = qobject_cast<QWidget*>(&TfmAbout::Instance(f.programDir));
  EXPECT_TRUE(about->isVisible());
  // With the window moved to 100,50, the About window stands at 237,83, 137 and 33 pixels in, and
  // is 150 pixels narrower and 45 lower than the main window.
  EXPECT_EQ(about->geometry(), QRect(237, 83, main.width() - 150, main.height() - 45));
  auto* page = about->findChild<QTextBrowser*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->toPlainText().contains("Orvek Routelynx")) << page->toPlainText().toStdString();
  about->close();
}

// Every way out ends the event loop, and with it the process, also while the About window is open.
enum class WayOut { CloseIcon, ExitButton, ExitStep, SystemClose };
// Gives each parameter its test name; the empty string is returned only for a value outside the
// enum.
std::string WayOutName(WayOut way) {
  switch (way) {
    case WayOut::CloseIcon:
      return "CloseIcon";
    case WayOut::ExitButton:
      return "ExitButton";
    case WayOut::ExitStep:
      return "ExitStep";
    case WayOut::SystemClose:
      return "SystemClose";
  }
  return "";
}
class LeavingWithTheAboutWindowOpen : public ::testing::TestWithParam<WayOut> {};

TEST_P(LeavingWithTheAboutWindowOpen, EndsTheEventLoop) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  hooks.getText = [](const QString& key) {
    return key == "About.htm" ? QString("html/about.htm") : key;
  };
  TfmMAIN& main = f.Start(hooks);
  QTest::mouseClick(main.findChild<QLabel*>("imHelp"), Qt::LeftButton);
  QWidget* about = &TfmAbout::Instance(f.programDir);
  ASSERT_TRUE(about->isVisible());
  // Queued so the way out runs inside the event loop that exec starts below, which it must end.
  QTimer::singleShot(0, &main, [&] {
    switch (GetParam()) {
      case WayOut::CloseIcon:
        QTest::mouseClick(main.findChild<QLabel*>("imClose"), Qt::LeftButton);
        break;
      case WayOut::ExitButton:
        QTest::mouseClick(f.Button("EXIT"), Qt::LeftButton);
        break;
      case WayOut::ExitStep:
        main.CloseMainWindow();
        break;
      case WayOut::SystemClose:
        main.close();
        break;
    }
  });
  // A loop that the way out does not end is stopped here and reported.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stuck.start(30000);
  const int result = App().exec();
  stuck.stop();
  // A result of 0 means the loop ended normally, not through the watchdog's exit code 1.
  EXPECT_EQ(result, 0) << "the wizard is still running after its main window closed";
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(about->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LeavingWithTheAboutWindowOpen,
                         ::testing::Values(WayOut::CloseIcon, WayOut::ExitButton, WayOut::ExitStep,
                                           WayOut::SystemClose),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                           return WayOutName(info.param);
                         });

TEST(WebWindow, FollowsLocalLinksInsideAndSendsWebAddressesOut) {
  ShellFixture f;
  TfmWEB& web = TfmWEB::Instance();
  std::vector<QString> opened;
  QUrl afterLocal, afterMissing;
  // The clicks are queued so they run once ShowFile has the window up; the checks after ShowFile
  // see their results, since it returns only after reject closes the window.
  QTimer::singleShot(0, [&] {
    // A relative link is resolved inside the program's html folder, giving a local-file URL for
    // html/about.htm.
    emit web.WebBrowser()->anchorClicked(QUrl("about.htm"));
    afterLocal = web.WebBrowser()->source();
    emit web.WebBrowser()->anchorClicked(QUrl("missing.htm"));
    afterMissing = web.WebBrowser()->source();
    // A web address is not followed in the window but handed to the callback passed to ShowFile.
    emit web.WebBrowser()->anchorClicked(QUrl("https://example.org/help"));
    web.reject();
  });
  web.ShowFile(f.programDir + "html/prepare.htm",
               [&opened](const QString& url) { opened.push_back(url); });
  EXPECT_EQ(afterLocal, QUrl::fromLocalFile(f.programDir + "html/about.htm"));
  EXPECT_EQ(afterMissing, afterLocal) << "a link to a missing file changes nothing";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.org/help");
}

TEST(MainWindow, CloseIconEndsTheWizard) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  auto* closeIcon = main.findChild<QLabel*>("imClose");
  ASSERT_NE(closeIcon, nullptr);
  // The icons are 18 pixels square and adjacent: help spans x 592 to 609, close starts at 610.
  EXPECT_EQ(closeIcon->geometry(), QRect(610, 2, 18, 18));
  EXPECT_EQ(main.findChild<QLabel*>("imHelp")->geometry(), QRect(592, 2, 18, 18));
  QTest::mouseClick(closeIcon, Qt::LeftButton);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(f.services.exitFlag);
  EXPECT_TRUE(f.setup->EndRequested);
  EXPECT_EQ(main.TitleLineText(TitleLine::MSName), "Завершение работы программы");
}

TEST(Splash, CoversTheMainWindowAndClosesOnlyAfterItsTimer) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  TfmFirst splash(f.programDir, main.geometry());
  EXPECT_EQ(splash.geometry(), main.geometry());
  splash.show();
  // Showing the splash alone does not start its close timer; only StartCloseTimer does.
  EXPECT_FALSE(splash.CloseTimerActive());
  splash.StartCloseTimer();
  EXPECT_TRUE(splash.CloseTimerActive());
  EXPECT_TRUE(splash.isVisible());
  // The splash stays until its timer closes it, waited for up to 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&splash] { return !splash.isVisible(); }, 10000));
}

// The splash draws its picture stretched over the whole window: every part of the splash, its
// bottom rows below the picture's own height included, shows the picture as a scaling label would.
TEST(Splash, ShowsItsPictureScaledOverTheWholeWindow) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  TfmFirst splash(f.programDir, main.geometry());
  splash.show();
  const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage picture(f.programDir + "/images/field1.jpg");
  ASSERT_FALSE(picture.isNull());
  // A picture lower than the window proves the splash scales it rather than drawing it at its own
  // size.
  ASSERT_LT(picture.height(), splash.height()) << "the sample picture needs scaling";
  const QImage expected =
      picture.scaled(splash.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), expected.size());
  // Samples both corners of the 630 by 476 window, its middle, and two points in the bottom rows
  // below the picture's own height.
  for (const QPoint& at :
       {QPoint(0, 0), QPoint(315, 200), QPoint(629, 475), QPoint(20, 470), QPoint(600, 420)})
    EXPECT_EQ(shown.pixel(at), expected.pixel(at)) << at.x() << "," << at.y();
  splash.close();
}

// The splash decodes its picture only to paint, so a picture that is missing or no picture must
// still fail at the splash's making, naming the file, as every skin picture does.
TEST(Splash, APictureThatCannotBeReadFailsAtOnceNamingIt) {
  ShellFixture f;
  const QString path = f.programDir + "/images/field1.jpg";
  // The empty content leaves the file deleted, a missing picture; the other writes text that is no
  // image.
  for (const QByteArray& content : {QByteArray(), QByteArray("<html>not a picture</html>")}) {
    QFile::remove(path);
    if (!content.isEmpty()) {
      // The file is closed at the end of this block, so its content is on disk before the splash
      // reads it.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    try {
      TfmFirst splash(f.programDir);
      // Reached only if the constructor did not throw, and reports which case let it through by
      // the byte count.
      ADD_FAILURE() << "no error for " << content.size() << " bytes";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("images/field1.jpg"), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// A main window whose device call can be marked running, counting the shutdown's rollbacks.
struct BusyWindow {
  // The hooks capture this, so a BusyWindow must stay where it was made once Start has run.
  ShellFixture f;
  bool busy = false;
  int rollbacks = 0;
  TfmMAIN& Start() {
    MainWindowHooks hooks = f.Hooks();
    hooks.deviceCallRunning = [this] { return busy; };
    hooks.rollbackPcChanges = [this] { ++rollbacks; };
    return f.Start(hooks);
  }
};

TEST(MainWindow, ARunningDeviceCallHoldsNavigationAndQueuesTheClose) {
  BusyWindow w;
  TfmMAIN& main = w.Start();
  ASSERT_EQ(w.f.Step(), "Start");
  w.busy = true;  // as inside a console call whose progress handler pumps the events
  // While a device call runs, NEXT is ignored and the step stays.
  QTest::mouseClick(w.f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(w.f.Step(), "Start");
  // The close is held while the call runs: the window stays open and no rollback happens until
  // busy turns false.
  main.close();
  QApplication::processEvents();
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(w.rollbacks, 0);
  w.busy = false;
  // Once the call ends the held close goes through, and the rollback runs exactly once.
  EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.isVisible(); }, 5000));
  EXPECT_EQ(w.rollbacks, 1);
}

// Closing the window while an action runs (a search that pumps the events, here its wait) ends
// the action at its next wait, whatever closes the window; the shutdown's rollback runs only
// once the action has returned, so nothing the search does follows it.
class ClosingDuringAnAction : public ::testing::TestWithParam<bool> {};

TEST_P(ClosingDuringAnAction, EndsItsWaitAndRollsBackAfterIt) {
  const bool byCloseIcon = GetParam();
  BusyWindow w;
  TfmMAIN& main = w.Start();
  // Cleared so that only the close can cancel the wait below.
  w.f.setup->CancelRequested = false;
  w.busy = true;
  // After 200 ms, while CancellableSleep below is processing events, the window is closed by the
  // chosen route.
  QTimer::singleShot(200, &main, [&main, byCloseIcon] {
    if (byCloseIcon)
      QTest::mouseClick(main.findChild<QLabel*>("imClose"), Qt::LeftButton);
    else
      main.close();
  });
  // A cancelled sleep returns false long before its 20 seconds.
  EXPECT_FALSE(CancellableSleep(20000)) << "the close cancels the running action's wait";
  EXPECT_TRUE(w.f.services.exitFlag) << "no step follows the action";
  EXPECT_EQ(w.rollbacks, 0) << "no rollback under a running search";
  EXPECT_TRUE(main.isVisible());
  w.busy = false;
  EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.isVisible(); }, 5000));
  EXPECT_EQ(w.rollbacks, 1);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClosingDuringAnAction, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "CloseIcon" : "Window"; });

TEST(MainWindow, FailedDeviceAccessEndsTheActivationBeforeAnyStep) {
  ShellFixture f;
  MainWindowHooks hooks = f.Hooks();
  // Fails the way a missing device component would, during the first activation.
  hooks.createDeviceAccess = [] { throw std::runtime_error("Class not registered"); };
  TfmFirst splash(f.programDir);
  f.main = std::make_unique<TfmMAIN>(f.programDir, QStringList{"Ordana"}, f.services, hooks);
  f.main->SetSplash(&splash);
  f.main->show();
  f.main->FormActivate();
  // The exception's text is shown as it stands, no step is created, and the splash stays without a
  // close timer.
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "Class not registered");
  EXPECT_EQ(f.factory->CurrentStep(), nullptr);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_FALSE(splash.CloseTimerActive());
  f.main->close();
}

}  // namespace

#include "Ordana/shell/TStepWeb.h"

namespace {

TEST(HtmlPage, MissingTemplateIsLoggedAndThePreviousPageStays) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  const QUrl shown = main.Browser()->source();
  TStepWeb page(f.services, 10);
  page.FileName = "html/missing.htm";
  page.ShowPage(f.programDir + "html/missing.htm");
  // A missing file leaves the browser on the page shown before.
  EXPECT_EQ(main.Browser()->source(), shown);
  // The error is written to the log with the full path of the missing file.
  ASSERT_FALSE(f.log.empty());
  EXPECT_EQ(f.log.back(), "Error 035. HTML-file not present " +
                              (f.programDir + "html/missing.htm").toStdString());
}

class ThrowingPage : public TStep {
 public:
  using TStep::TStep;
  bool HasApply() const override { return true; }
  // Throws on every NEXT, so the window's handling of a page's exception is all that decides the
  // outcome.
  void Apply(QObject*, bool&) override { throw std::runtime_error("bad input"); }
};

TEST(MainWindow, ErrorsOfAPageReachAMessageBoxNotQt) {
  ShellFixture f;
  f.factory->Substitute("TStepWeb", CreatorOf<ThrowingPage>());
  f.Start();
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], "bad input");
  // The exception's text reaches the user as a message and the wizard stays on the start page.
  EXPECT_EQ(f.Step(), "Start");
}

}  // namespace
