// Stopping a running action from the main window: the stop button on the progress panel, the
// question asked while the device is being written, the stop that waits for the write's end, and
// what the panel then says the device was left with. A close during a plain wait ends at once.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <ostream>

#include "Ordana/engine/AddedTexts.h"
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
  std::optional<AddedText> said;  // none: the action goes on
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
  EXPECT_FALSE(f.Cancelled()) << "nothing stops before the answer";
  QTest::mouseClick(c.yes ? f.main.StopYesButton() : f.main.StopNoButton(), Qt::LeftButton);
  EXPECT_FALSE(f.Asking());
  EXPECT_FALSE(f.Cancelled()) << "the write under way goes on to its end";
  if (c.yes) {
    EXPECT_EQ(f.Note(), BuiltInText(addedtexts::kStopWaiting, "RUSSIAN"));
  }
  {
    Write nested(f.services);  // a batch inside the set-up: the write has not ended with it
  }
  EXPECT_FALSE(f.Cancelled());
  write.reset();
  EXPECT_EQ(f.Cancelled(), c.said.has_value());
  EXPECT_EQ(f.Note(), c.said ? BuiltInText(*c.said, "RUSSIAN") : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, StopDuringAWrite,
                         ::testing::Values(WriteCase{"BatchYes", Write::Kind::Batch, true,
                                                     addedtexts::kStoppedPartWritten},
                                           WriteCase{"SetupYes", Write::Kind::Setup, true,
                                                     addedtexts::kStoppedSetupFinished},
                                           WriteCase{"No", Write::Kind::Batch, false,
                                                     std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing while the device is being written asks too, and keeps the rule of the stop button: the
// window stays until the whole write has ended (every batch of a set-up), no step runs after
// it, and a last message says what the device holds before the wizard ends. Without a write the
// close goes through at once.
TEST(StopAction, ACloseDuringAWriteAsksAndClosesAtTheWritesEndWithALastWord) {
  StopFixture f;
  f.ActionRuns();
  auto write = std::make_unique<Write>(f.services, Write::Kind::Setup);
  f.services.writes.holds = &addedtexts::kStopHoldsConnection;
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
  write.reset();
  EXPECT_TRUE(f.services.exitFlag);
  EXPECT_TRUE(f.services.chainStopped) << "no step runs after the write";
  EXPECT_TRUE(f.setup->EndRequested);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.main.isVisible(); }, 2000));
  ASSERT_FALSE(f.messages.empty()) << "a last word before the window closed";
  EXPECT_EQ(f.messages.back(), BuiltInText(addedtexts::kStoppedSetupFinished, "RUSSIAN") + "\n" +
                                   BuiltInText(addedtexts::kStopHoldsConnection, "RUSSIAN"));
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
