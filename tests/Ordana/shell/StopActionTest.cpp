// Stopping a running action from the main window: the stop button on the progress panel, the
// question asked while the device is being written, the stop that waits for the write's end, and
// what the panel then says the device was left with: the chain's record in the user's terms. A
// close during a plain wait of a chain that changed nothing ends at once; a close on a page of a
// chain that did says what the device holds first.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <ostream>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/engine/TTransList.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

using Write = TStepAlgoritm::DeviceWrite;

struct StopFixture : ShellFixture {
  TfmMAIN& main = Start();

  // The progress panel of an action, as its frame shows it.
  void ActionRuns() {
    main.HideNavButtons();
    main.ShowProgressPanel();
  }
  bool Cancelled() const { return setup->CancelRequested; }
  QString Note() const {
    return main.StopNote() && main.StopNote()->isVisible() ? main.StopNote()->text() : QString();
  }
  bool Asking() const { return main.StopQuestion() && main.StopQuestion()->isVisible(); }
  QString QuestionText() const {
    const auto* text = main.StopQuestion() ? main.StopQuestion()->findChild<QLabel*>() : nullptr;
    return text ? text->text() : QString();
  }
};

TEST(StopAction, TheProgressPanelShowsTheStopButtonInTheButtonRowClearOfBackAndNext) {
  StopFixture f;
  // A page with BACK and NEXT first: their places.
  TStep page(f.services, 0);
  page.Name = "page";
  for (const char* name : {"BACK", "NEXT"}) {
    TTransList t;
    t.TransType = kTransButton;
    t.NameTrans = name;
    t.Caption = name;
    page.Trans.Items.push_back(t);
  }
  f.main.BuildNavButtons(page);
  const QRect back = f.Button("BACK")->geometry(), next = f.Button("NEXT")->geometry();

  f.ActionRuns();
  QPushButton* stop = f.main.StopButton();
  ASSERT_NE(stop, nullptr);
  EXPECT_TRUE(stop->isVisible());
  EXPECT_EQ(stop->text(), BuiltInText(addedtexts::kStopButton, "RUSSIAN"));
  EXPECT_EQ(stop->geometry().top(), back.top()) << "in the row of the page's buttons";
  EXPECT_FALSE(stop->geometry().intersects(back));
  EXPECT_FALSE(stop->geometry().intersects(next)) << "a second click on NEXT never stops";
  EXPECT_LE(stop->geometry().right(), f.main.width());

  f.main.BuildNavButtons(page);
  EXPECT_FALSE(stop->isVisible()) << "a page has its own buttons";
  EXPECT_EQ(f.Button("NEXT")->geometry(), next) << "BACK and NEXT keep their places";
}

// A stop during a plain wait asks nothing and takes effect at once; the panel says nothing was
// changed and the way back leads to the page before, once the chain has ended.
TEST(StopAction, AStopDuringAPlainWaitStopsAtOnceWithoutAQuestion) {
  StopFixture f;
  f.ActionRuns();
  QTest::mouseClick(f.main.StopButton(), Qt::LeftButton);
  EXPECT_FALSE(f.Asking());
  EXPECT_TRUE(f.Cancelled());
  EXPECT_EQ(f.Note(), BuiltInText(addedtexts::kStoppedUnchanged, "RUSSIAN"));
  EXPECT_FALSE(f.main.StopButton()->isVisible());
  ASSERT_TRUE(f.main.StopBackButton()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.main.StopBackButton()->isEnabled(); }, 2000))
      << "no action runs: the way back opens";

  // An action the stopped chain still starts sees the stop at once.
  f.setup->CancelRequested = false;
  f.ActionRuns();
  EXPECT_TRUE(f.Cancelled());
  f.main.HideCoverPanel();  // as the gauge's first second does
  QLabel* note = f.main.StopNote();
  EXPECT_EQ(f.main.childAt(note->mapTo(&f.main, note->rect().center())), note)
      << "the note stays over that action's panel";
}

struct WriteCase {
  const char* name;
  Write::Kind kind;
  bool yes;
  const char* said;  // none: the action goes on
  const AddedText* waiting = &addedtexts::kStopWaiting;
  const AddedText* question = &addedtexts::kStopQuestion;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class StopDuringAWrite : public ::testing::TestWithParam<WriteCase> {};

// The question comes while the device is being written; a yes stops only once the write has
// ended, and the panel then says what the write left.
TEST_P(StopDuringAWrite, AsksThenStopsAtTheWritesEnd) {
  const WriteCase& c = GetParam();
  StopFixture f;
  f.ActionRuns();
  auto write = std::make_unique<Write>(f.services, c.kind);
  QTest::mouseClick(f.main.StopButton(), Qt::LeftButton);
  ASSERT_TRUE(f.Asking());
  EXPECT_EQ(f.QuestionText(), BuiltInText(*c.question, "RUSSIAN"));
  EXPECT_FALSE(f.Cancelled()) << "nothing stops before the answer";
  QTest::mouseClick(c.yes ? f.main.StopYesButton() : f.main.StopNoButton(), Qt::LeftButton);
  EXPECT_FALSE(f.Asking());
  EXPECT_FALSE(f.Cancelled()) << "the write under way goes on to its end";
  if (c.yes) {
    EXPECT_EQ(f.Note(), BuiltInText(*c.waiting, "RUSSIAN"));
  }
  {
    Write nested(f.services);  // a batch inside the set-up: the write has not ended with it
  }
  EXPECT_FALSE(f.Cancelled());
  // What the steps' lines mark as they go out: a set-up's list whole, a batch's in part.
  if (c.kind == Write::Kind::Setup || c.kind == Write::Kind::Batch) {
    f.services.chain.ChangeBegins();
    if (c.kind == Write::Kind::Setup) f.services.chain.ChangeEnds(true);
  }
  // What the steps mark as they reset or end a transfer.
  if (c.kind == Write::Kind::Restart)
    f.services.chain.Reset(ChainDevice::Router, ChainWrite::Internet);
  if (c.kind == Write::Kind::Firmware)
    f.services.chain.Firmware(addedtexts::kStoppedFirmwareTaken, {"V2.0(AB.1)"});
  write.reset();
  EXPECT_EQ(f.Cancelled(), c.said != nullptr);
  EXPECT_EQ(f.Note(), c.said ? QString::fromUtf8(c.said) : QString());
  if (c.said) {
    EXPECT_FALSE(f.main.GaugeVisible()) << "no percent stands under the stop's note";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopDuringAWrite,
    ::testing::Values(
        WriteCase{"BatchYes", Write::Kind::Batch, true,
                  "Остановлено. В устройство записана часть настроек, остальные — нет."},
        WriteCase{"SetupYes", Write::Kind::Setup, true,
                  "Остановлено. Настройки записаны в устройство."},
        WriteCase{"RestartYes", Write::Kind::Restart, true,
                  "Остановлено. Роутер сброшен к заводским настройкам; подключение к Интернету не "
                  "записано.",
                  &addedtexts::kStopWaitingRestart, &addedtexts::kRestartStopQuestion},
        WriteCase{"FirmwareYes", Write::Kind::Firmware, true,
                  "Остановлено. Устройство получило микропрограмму V2.0(AB.1) и перезапустилось "
                  "на ней.",
                  &addedtexts::kStopWaitingFirmware, &addedtexts::kFirmwareStopQuestion},
        WriteCase{"No", Write::Kind::Batch, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing while the device is being written asks too, and keeps the rule of the stop button: the
// window stays until the whole write has ended (every batch of a set-up), no step runs after
// it, and a last message says what the device holds before the wizard ends. Without a write the
// close goes through at once.
TEST(StopAction, ACloseDuringAWriteAsksAndClosesAtTheWritesEndWithALastWord) {
  StopFixture f;
  f.ActionRuns();
  auto write = std::make_unique<Write>(f.services, Write::Kind::Setup);
  f.services.chain.WriteBegins(ChainWrite::Internet);
  f.main.close();
  ASSERT_TRUE(f.Asking());
  EXPECT_TRUE(f.main.isVisible());
  EXPECT_FALSE(f.services.exitFlag);
  QTest::mouseClick(f.main.StopYesButton(), Qt::LeftButton);
  {
    Write batch(f.services);  // a batch of the set-up ends: the set-up goes on
  }
  EXPECT_TRUE(f.main.isVisible());
  EXPECT_FALSE(f.services.exitFlag) << "the set-up under way goes out whole";
  EXPECT_FALSE(f.services.chainStopped);
  f.services.chain.Written(ChainWrite::Internet);
  write.reset();
  EXPECT_TRUE(f.services.exitFlag);
  EXPECT_TRUE(f.services.chainStopped) << "no step runs after the write";
  EXPECT_TRUE(f.setup->EndRequested);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.main.isVisible(); }, 2000));
  ASSERT_FALSE(f.messages.empty()) << "a last word before the window closed";
  EXPECT_EQ(f.messages.back(),
            QString::fromUtf8("Остановлено. Подключение к Интернету записано, но не проверено."));
  EXPECT_EQ(f.messages.size(), 1u) << "the last word once";
}

// The write ends while the question stands: the question stays, the chain's next step waits for
// the answer, and a "Да" then stops the chain with what the write left; "Нет" lets it go on.
TEST(StopAction, AQuestionThatOutlastsItsWriteHoldsTheChainUntilItIsAnswered) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    StopFixture f;
    f.ActionRuns();
    auto write = std::make_unique<Write>(f.services, Write::Kind::Setup);
    f.services.chain.WriteBegins(ChainWrite::Internet);
    QTest::mouseClick(f.main.StopButton(), Qt::LeftButton);
    ASSERT_TRUE(f.Asking());
    f.services.chain.Written(ChainWrite::Internet);
    write.reset();
    EXPECT_TRUE(f.Asking()) << "the question outlasts the write";
    EXPECT_FALSE(f.Cancelled());
    bool askingMeanwhile = false;
    QTimer::singleShot(50, &f.main, [&] {
      askingMeanwhile = f.Asking();
      QTest::mouseClick(yes ? f.main.StopYesButton() : f.main.StopNoButton(), Qt::LeftButton);
    });
    f.services.awaitStopAnswer();  // where the chain's next step waits
    EXPECT_TRUE(askingMeanwhile) << "the next step waited for the answer";
    EXPECT_EQ(f.services.chainStopped, yes);
    EXPECT_EQ(f.Cancelled(), yes);
    EXPECT_EQ(f.Note(), yes ? QString::fromUtf8("Остановлено. Подключение к Интернету записано, "
                                                "но не проверено.")
                            : QString());
  }
}

// Closing the window on a page of a chain that changed the device says what the device now holds
// before the wizard ends; a page that told the chain's result, or a chain that changed nothing,
// closes without a word.
TEST(StopAction, ACloseOnAPageOfAChainThatChangedTheDeviceSaysItsLastWords) {
  struct Case {
    const char* name;
    std::function<void(ChainRecord&)> marks;
    const char* said;
  };
  const Case cases[] = {
      {"Reset",
       [](ChainRecord& r) {
         r.Reset(ChainDevice::Router, ChainWrite::Internet);
         r.PageShown(false);
       },
       "Роутер сброшен к заводским настройкам; подключение к Интернету не записано."},
      {"Told",
       [](ChainRecord& r) {
         r.WriteBegins(ChainWrite::Internet);
         r.Written(ChainWrite::Internet);
         r.Checked();
         r.PageShown(false);
       },
       nullptr},
      {"Nothing", [](ChainRecord&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopFixture f;
    c.marks(f.services.chain);
    f.main.close();
    EXPECT_FALSE(f.main.isVisible());
    if (c.said) {
      ASSERT_EQ(f.messages.size(), 1u);
      EXPECT_EQ(f.messages.front(), QString::fromUtf8(c.said));
    } else {
      EXPECT_TRUE(f.messages.empty()) << f.messages.front().toStdString();
    }
  }
}

// After a reset since the last page, the way back takes that page's own (a question about the
// reset no longer holds) with the page's caption for it: "Меню" where it leads to the menu.
// Without one it leads back to the page itself, captioned "Меню" where that page is a main menu.
TEST(StopAction, TheWayBackAfterAResetLeadsWhereThePageItselfLeads) {
  constexpr int32_t kPreparation = 10, kNotes = 11;
  struct Case {
    const char* name;
    bool reset;
    bool menu;  // the page is a main menu
    const char* caption;
    const char* leadsTo;
  };
  const Case cases[] = {
      {"Reset", true, false, "Меню", "Step:  Notes"},
      {"NoReset", false, false, "Назад", "Step:  Preparation"},
      {"NoResetOnAMenu", false, true, "Меню", "Step:  Preparation"},
  };
  const auto* menuType =
      std::find_if(StepTypeTable().begin(), StepTypeTable().end(),
                   [](const StepTypeRow& row) { return row.typeName == kMainMenuType; });
  ASSERT_NE(menuType, StepTypeTable().end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopFixture f;
    // The sample's preparation page stands for the question; its MENU leads to the notes.
    TStep page(f.services, kPreparation);
    page.Name = "Preparation";
    if (c.menu) page.TypeCode = static_cast<uint16_t>(menuType - StepTypeTable().begin());
    for (const auto& [name, target, caption] :
         {std::tuple{"NEXT", kNotes, "Далее"}, std::tuple{"MENU", kNotes, "Меню"}}) {
      TTransList t;
      t.TransType = kTransButton;
      t.NameTrans = name;
      t.TargetId = target;
      t.Caption = QString::fromUtf8(caption);
      page.Trans.Items.push_back(t);
    }
    f.main.BuildNavButtons(page);
    f.services.chain.PageShown(c.menu);
    f.ActionRuns();
    if (c.reset) f.services.chain.Reset(ChainDevice::Adapter, ChainWrite::SipAccount);
    QTest::mouseClick(f.main.StopButton(), Qt::LeftButton);
    ASSERT_TRUE(f.main.StopBackButton()->isVisible());
    EXPECT_EQ(f.main.StopBackButton()->text(), QString::fromUtf8(c.caption));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.main.StopBackButton()->isEnabled(); }, 2000));
    f.log.clear();
    QTest::mouseClick(f.main.StopBackButton(), Qt::LeftButton);
    const std::string ran = testing::PrintToString(f.log);
    EXPECT_NE(ran.find(c.leadsTo), std::string::npos) << ran;
  }
}

TEST(StopAction, ACloseDuringAPlainWaitClosesAtOnce) {
  StopFixture f;
  f.ActionRuns();
  f.main.close();
  EXPECT_FALSE(f.Asking());
  EXPECT_FALSE(f.main.isVisible());
  EXPECT_TRUE(f.services.exitFlag);
}

}  // namespace
