/*
 * Exercises the shell's Qt widgets and helpers: the four number fields of CEditIPAddr (layout,
 * reading back, key filtering and refusals), the IP text helpers, the TfmAsk and TfmStrVal modal
 * dialogs and the plain-text message box. It also covers Gauge's cap on progress, SingleInstance's
 * lock and socket hand-over with its folder checks, and component registration through a shell
 * script named regsvr32 that records its arguments. Dialog tests queue their clicks with
 * zero-delay timers that fire inside the dialog's own modal loop. The last test starts the built
 * wizard twice as separate processes with an offscreen platform and private folders.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/Gauge.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "Ordana/shell/SingleInstance.h"
#include "Ordana/shell/TfmAsk.h"
#include "Ordana/shell/TfmStrVal.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/engine/UIPAddrUtils.h"
#include "tests/BuildPaths.h"

namespace {

// Shows and activates a real top-level window so that focus changes and key events reach the
// fields. App() provides the shared QApplication before any widget exists. The edit is owned by
// window and is deleted with it.
struct IpFixture {
  QApplication& app = App();
  QWidget window;
  CEditIPAddr* edit;
  IpFixture() {
    edit = new CEditIPAddr(&window);
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
  }
  // Starts from a sentinel so a test can tell when GetText leaves the caller's string untouched,
  // as it does for a cleared control.
  QString Text() {
    QString t = "unchanged";
    edit->GetText(t);
    return t;
  }
};

TEST(CEditIPAddr, LayoutAndRoundTrip) {
  IpFixture f;
  EXPECT_EQ(f.edit->height(), 21);
  for (int i = 0; i < 4; ++i) {
    const QRect field = f.edit->Field(i)->geometry();
    EXPECT_EQ(field.height(), 19);
    EXPECT_GE(field.width(), 21);
    EXPECT_TRUE(f.edit->rect().contains(field)) << i;
    if (i < 3) {
      // QRect::right() is x + width - 1, so the +1 places each dot label immediately after its
      // number field.
      EXPECT_EQ(f.edit->Dot(i)->x(), field.right() + 1) << "the dot follows the number";
    }
  }
  f.edit->SetText("192.168.1.1");
  EXPECT_EQ(f.Text(), "192.168.1.1");
  f.edit->SetText("");
  EXPECT_EQ(f.Text(), "unchanged") << "a cleared control leaves the caller's text";
  // GetText drops leading zeros per number and keeps empty numbers empty: "007" in the second
  // field alone reads as ".7..". The field's own text stays "007".
  f.edit->Field(1)->setText("007");
  EXPECT_EQ(f.Text(), ".7..");
  EXPECT_EQ(f.edit->Field(1)->text(), "007") << "reading changes no field";
}

// Numbers that make no address read and show back as typed: an emptied number stays empty, never
// a 0 the user did not type, and one above 255 stays as it is; TypedRefusal names the first. An
// address shown from a store is not judged by the classes' range, which is a rule on typing: the
// stores write "0.0.0.0" for a server left out.
TEST(CEditIPAddr, NumbersThatMakeNoAddressStayAsTyped) {
  using Kind = CEditIPAddr::Refusal::Kind;
  // field is the index of the first refused number, or -1 when none is refused. low and high are
  // the range reported for that field, checked only for a refusal. Without FullRange the first
  // field reports 1..223 and the others 0..255, as the "..1.1" row shows.
  const struct {
    const char* text;
    bool fullRange;
    Kind kind;
    int field;
    int low, high;
  } cases[] = {
      {"192.168..1", false, Kind::kEmpty, 2, 0, 255},
      {"..1.1", false, Kind::kEmpty, 0, 1, 223},
      {"224.1.1.1", false, Kind::kNone, -1, 0, 255},
      {"0.0.0.0", false, Kind::kNone, -1, 0, 255},
      {"224.1.1.1", true, Kind::kNone, -1, 0, 255},
      {"10.300.1.", false, Kind::kRange, 1, 0, 255},
      {"255.255.256.0", true, Kind::kRange, 2, 0, 255},
      {"10.1.2.3", false, Kind::kNone, -1, 0, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IpFixture f;
    f.edit->FullRange = c.fullRange;
    // Text that is incomplete or out of range is shown without OnError being emitted. Only text
    // the validator rejects outright signals an error, as the leading-zero test below shows.
    QSignalSpy errors(f.edit, &CEditIPAddr::OnError);
    f.edit->SetText(c.text);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(f.Text(), c.text) << "shown and read as typed";
    const CEditIPAddr::Refusal refusal = f.edit->TypedRefusal();
    EXPECT_EQ(refusal.kind, c.kind);
    EXPECT_EQ(refusal.field, c.field);
    if (c.kind == Kind::kNone) continue;
    EXPECT_EQ(refusal.low, c.low);
    EXPECT_EQ(refusal.high, c.high);
  }
  IpFixture f;
  f.edit->SetText("10.1..");
  // With false, empty numbers are not refused, so a half-typed "10.1.." is no fault. The default
  // argument reports the first empty number as kEmpty, as "192.168..1" does.
  EXPECT_EQ(f.edit->TypedRefusal(false).kind, Kind::kNone)
      << "numbers not typed yet are no fault while typing";
  f.edit->SetText("");
  EXPECT_EQ(f.edit->TypedRefusal().kind, Kind::kNone) << "an empty edit is the page's own rule";
}

// A selected "255" shows whole in the fonts the pages give the control, however narrow the
// place the page gives it.
TEST(CEditIPAddr, EachNumberShowsTheWidestValueWhole) {
  // The control is squeezed to 60 pixels, yet each field must stay at least the advance of "255"
  // plus 4 pixels wide and lie inside the control's rect. This holds in every font tried.
  for (const QFont& font :
       {QFont("MS Sans Serif", 10), QFont("Arial", 12), QFont("DejaVu Sans", 11)}) {
    IpFixture f;
    f.edit->setFont(font);
    f.edit->setGeometry(0, 0, 60, 21);
    f.edit->SetText("255.255.255.255");
    for (int i = 0; i < 4; ++i) {
      const QLineEdit* field = f.edit->Field(i);
      EXPECT_GE(field->width(), QFontMetrics(field->font()).horizontalAdvance("255") + 4)
          << font.family().toStdString() << " field " << i;
      EXPECT_TRUE(f.edit->rect().contains(QRect(field->mapTo(f.edit, QPoint(0, 0)), field->size())))
          << font.family().toStdString() << " field " << i;
    }
  }
}

TEST(CEditIPAddr, LeavingTheControlSelectsTheFirstNumber) {
  IpFixture f;
  auto* other = new QLineEdit(&f.window);
  other->move(0, 30);
  other->show();
  f.edit->SetText("192.168.1.1");
  // Moving focus between fields of the control selects nothing. Only focus going to another widget
  // selects the first number, and processEvents lets that focus-out handling run before the check.
  f.edit->Field(2)->setFocus();
  f.edit->Field(0)->deselect();
  f.edit->Field(3)->setFocus();
  EXPECT_FALSE(f.edit->Field(0)->hasSelectedText()) << "moving inside the control selects nothing";
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(f.edit->Field(0)->selectedText(), "192");
  f.edit->Field(0)->setFocus();
  f.edit->Field(0)->deselect();
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(f.edit->Field(0)->selectedText(), "192") << "also when the first number had the focus";
}

TEST(CEditIPAddr, InvalidAddressSignalsThenThrows) {
  IpFixture f;
  QSignalSpy errors(f.edit, &CEditIPAddr::OnError);
  f.edit->SetText("10.0.0.1");
  // SetText emits OnError once and then throws IpAddressError with the validator's message,
  // leaving every field as it was.
  try {
    f.edit->SetText("192.168.01.1");
    FAIL() << "no error";
  } catch (const IpAddressError& e) {
    EXPECT_STREQ(e.what(), "Leading zero not allowed. IPAddressString[192.168.01.1]");
  }
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(f.Text(), "10.0.0.1") << "the fields keep what they held";
}

TEST(CEditIPAddr, TypingIsFilteredAndANumberOutOfRangeStaysAsTyped) {
  IpFixture f;
  QSignalSpy invalid(f.edit, &CEditIPAddr::OnInvalid);
  QLineEdit* first = f.edit->Field(0);
  first->setFocus();
  // Typed in two steps. The first field, without FullRange, allows 1..223, so "300" stays in the
  // field and OnInvalid carries the user-facing message as its second argument.
  QTest::keyClicks(first, "3");
  QTest::keyClicks(first, "00");
  EXPECT_EQ(first->text(), "300") << "kept as typed";
  ASSERT_GE(invalid.count(), 1);
  EXPECT_EQ(invalid.first().at(1).toString(),
            "300 - неверное значение. Укажите число в диапазоне от 1 до 223.");

  EXPECT_EQ(f.edit->TypedRefusal().kind, CEditIPAddr::Refusal::Kind::kRange);
  EXPECT_EQ(f.edit->TypedRefusal().typed, "300");

  // A 0 typed in the first field is also outside 1..223. It is refused even by
  // TypedRefusal(false), because the number is typed rather than empty.
  first->clear();
  QTest::keyClicks(first, "0");
  EXPECT_EQ(first->text(), "0");
  EXPECT_EQ(invalid.last().at(1).toString(),
            "0 - неверное значение. Укажите число в диапазоне от 1 до 223.");
  EXPECT_EQ(f.edit->TypedRefusal(false).kind, CEditIPAddr::Refusal::Kind::kRange)
      << "a 0 typed first is outside the classes' range";

  QLineEdit* second = f.edit->Field(1);
  second->setFocus();
  // Non-digits are dropped; a third digit moves focus to the next field, and a full stop does the
  // same even after one digit.
  QTest::keyClicks(second, "a-z!");
  EXPECT_EQ(second->text(), "") << "letters change nothing";
  QTest::keyClicks(second, "168");
  EXPECT_TRUE(f.edit->Field(2)->hasFocus()) << "three digits move on";
  QTest::keyClicks(f.edit->Field(2), "1.");
  EXPECT_TRUE(f.edit->Field(3)->hasFocus()) << "a full stop moves on";
  // Backspace at the start of a field moves to the previous field and deletes that field's last
  // digit, leaving "1" as "".
  QTest::keyClick(f.edit->Field(3), Qt::Key_Backspace);
  EXPECT_TRUE(f.edit->Field(2)->hasFocus()) << "backspace at the start goes back";
  EXPECT_EQ(f.edit->Field(2)->text(), "") << "and deletes the last digit there";
  QTest::keyClicks(f.edit->Field(2), "7", Qt::KeypadModifier);
  EXPECT_EQ(f.edit->Field(2)->text(), "7") << "keypad digits count";
  // Ctrl+C and Shift+Z must leave the text as it was, and the field must not stay read-only once
  // these keys are done.
  QTest::keyClick(f.edit->Field(2), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(f.edit->Field(2), Qt::Key_Z, Qt::ShiftModifier);
  EXPECT_EQ(f.edit->Field(2)->text(), "7");
  EXPECT_FALSE(f.edit->Field(2)->isReadOnly()) << "writable again after the key is released";

  QTest::keyClicks(f.edit->Field(3), "9.");
  EXPECT_EQ(f.edit->Field(3)->text(), "9")
      << "a full stop in the last field is no part of the number";
  f.edit->Field(0)->clear();
  QTest::keyClicks(f.edit->Field(0), ". ");
  EXPECT_EQ(f.edit->Field(0)->text(), "") << "nor in an empty field";
  f.edit->Field(0)->setText("10");
  QString address;
  f.edit->GetText(address);
  EXPECT_EQ(address, "10.168.7.9");
  f.edit->Field(3)->clear();

  // FullRange gives every field the range 0..255, so 256 is kept as typed and reported against
  // that range.
  f.edit->FullRange = true;
  f.edit->Field(3)->setFocus();
  QTest::keyClicks(f.edit->Field(3), "256");
  EXPECT_EQ(f.edit->Field(3)->text(), "256");
  EXPECT_EQ(invalid.last().at(1).toString(),
            "256 - неверное значение. Укажите число в диапазоне от 0 до 255.");
}

// Typing a whole address over a filled control gives the typed address, as typing over the
// selected text of a plain text box does; with or without the full stops after three digits.
TEST(CEditIPAddr, TypingOverAFilledAddressReplacesIt) {
  // Each row fills the control, focuses it and types the new address key by key. Rows with and
  // without dots show that both a full stop and a third digit advance to the next field.
  const struct {
    bool fullRange;
    const char* filled;
    const char* typed;
    const char* address;
  } cases[] = {
      {true, "255.255.255.0", "255.255.255.250", "255.255.255.250"},
      {true, "255.255.255.0", "255.255.0.0", "255.255.0.0"},
      {true, "255.255.255.0", "255255255128", "255.255.255.128"},
      {false, "10.0.0.1", "192.168.1.1", "192.168.1.1"},
      {false, "192.168.100.200", "10.1.2.3", "10.1.2.3"},
  };
  for (const auto& c : cases) {
    IpFixture f;
    f.edit->FullRange = c.fullRange;
    f.edit->SetText(c.filled);
    // Focusing the control selects the first number, so the first key replaces it. Each key then
    // goes to whichever widget holds focus at that moment, following the automatic advance.
    f.edit->setFocus();
    ASSERT_EQ(f.edit->Field(0)->selectedText(), QString(c.filled).section('.', 0, 0));
    for (const char ch : std::string(c.typed)) {
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr) << c.typed;
      QTest::keyClick(focused, ch);
    }
    EXPECT_EQ(f.Text(), c.address) << c.filled << " typed over with " << c.typed;
  }
}

// ValidateIp throws std::runtime_error with these exact messages, one input per message. The range
// message keeps its double space.
TEST(UIPAddrUtils, Validation) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"1234.123.123.1234", "Illegal length for IPString![1234.123.123.1234(17)]"},
      {"1.2.3", "Must include exactly 3 dots! [1.2.3]"},
      {"1..2.3", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1..2.3]"},
      {"1.01.2.3", "Leading zero not allowed. IPAddressString[1.01.2.3]"},
      {"1.1a.2.3", "IP Address contains illegal symbols. IPAddressString[1.1a.2.3]"},
      {"1.256.2.3", "Triplets must be of range 0..255  IPAddressString[1.256.2.3]"}};
  for (const auto& [text, message] : bad) {
    try {
      ValidateIp(text);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_NO_THROW(ValidateIp("0.0.0.0"));
  EXPECT_EQ(GetOctet("10.20.30.40", 3), 30);
  EXPECT_EQ(GetOctet("10.20.30.40", 5), 0);
  std::string triplets;
  IpToTriplets("1.22.3.255", triplets);
  EXPECT_EQ(triplets, "001022003255");
  std::string part = "kept";
  // Asking for a third part of "a.b", which has two, leaves the output string as it was.
  ExtractPart("a.b", 3, '.', part);
  EXPECT_EQ(part, "kept");
}

TEST(TfmAsk, ButtonsAndAnswers) {
  App();
  TfmAsk& ask = TfmAsk::Instance();
  // Ask runs a modal loop and returns only when the dialog closes, so the checks and the click are
  // queued to fire inside it. An empty OK text hides the OK button, and with no device name the
  // caption is the bare title.
  QTimer::singleShot(0, [&ask] {
    EXPECT_FALSE(ask.OkButton()->isVisible());
    EXPECT_TRUE(ask.CancelButton()->isVisible());
    EXPECT_EQ(ask.CaptionLabel()->text(), "Orvek Routelynx") << "no device yet";
    QTest::mouseClick(ask.CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(ask.Ask("Внимание!", "notice", "", "OK", 350, 150));

  // The name source is static and outlives this test, so the last line of the test resets it to an
  // empty optional.
  TfmAsk::SetDeviceNameSource([] { return std::optional<QString>("R-1"); });
  QTimer::singleShot(0, [&ask] {
    EXPECT_EQ(ask.size(), QSize(410, 200));
    // At a width of 410 with two 150-pixel buttons, the free 110 pixels split into three gaps of
    // 36 by integer division. OK sits at 36 and Cancel at 36 + 150 + 36 = 222.
    EXPECT_EQ(ask.OkButton()->x(), (410 - 150 - 150) / 3);
    EXPECT_EQ(ask.CancelButton()->x(), 2 * ask.OkButton()->x() + 150);
    EXPECT_EQ(ask.CaptionLabel()->text(), "Orvek Routelynx - Настройка R-1");
    QTest::mouseClick(ask.OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(ask.Ask("x", "question", "Да", "Нет", 410, 200));

  // Escape closes the dialog and Ask returns false, the same as Cancel.
  QTimer::singleShot(0, [&ask] { QTest::keyClick(&ask, Qt::Key_Escape); });
  EXPECT_FALSE(ask.Ask("x", "question", "Да", "Нет", 410, 200)) << "Escape answers no";
  TfmAsk::SetDeviceNameSource([] { return std::optional<QString>(); });
}

// The message keeps below it the room it has above it, down to the buttons: a short one in the
// box it is given, a long one in a box grown to hold it.
TEST(TfmAsk, TheMessageHasRoomBelowItAsAbove) {
  App();
  TfmAsk& ask = TfmAsk::Instance();
  const QString sentence = QString::fromUtf8("Устройство не ответило на команду сохранения. ");
  // A single sentence fits the box it is given, while eight repeats force the box to grow. Both
  // must keep the margin checks.
  for (const QString& message : {sentence, sentence.repeated(8)}) {
    QTimer::singleShot(0, [&ask, &message] {
      QLabel* text = ask.MessageLabel();
      const QPoint at = text->mapTo(&ask, QPoint(0, 0));
      // 22 is taken as the height of the title bar, so top is the margin above the message. The
      // checks require at least that margin below the message down to the buttons, and on its left
      // and right.
      const int top = at.y() - 22;  // below the title bar
      const int bottom = at.y() + text->heightForWidth(text->width());
      const int buttons = ask.CancelButton()->mapTo(&ask, QPoint(0, 0)).y();
      EXPECT_EQ(text->text(), message);
      EXPECT_GE(buttons - bottom, top) << message.size() << " characters";
      EXPECT_GE(at.x(), top);
      EXPECT_GE(ask.width() - at.x() - text->width(), top);
      Screenshot(ask, QString("ask-%1").arg(message.size()));
      QTest::mouseClick(ask.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(ask.Ask("x", message, "", "OK", 350, 150));
  }
}

// The wizard's message box shows its text as plain text: a message that quotes a device's reply
// shows its tags as the characters the device sent.
TEST(PlainMessage, ShowsADevicesMarkupAsItsCharacters) {
  App();
  const QString quoted = QStringLiteral("<b>X</b><a href=\"http://example.invalid/\">Y</a>");
  bool seen = false;
  // ShowPlainMessage blocks in the box's modal loop, so the checks run from a timer inside it.
  // seen proves the lambda ran past the null check before the box was accepted.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle(), "Orvek Routelynx");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "Ответ устройства: " + quoted);
    box->accept();
  });
  ShowPlainMessage(nullptr, QString(), "Ответ устройства: " + quoted);
  EXPECT_TRUE(seen);
}

TEST(TfmStrVal, EditValue) {
  App();
  TfmStrVal& editor = TfmStrVal::Instance();
  QString value = "note";
  // Cancel discards the edit and leaves value as "note". The next run shows the stored value
  // again, and OK writes even an empty text back into value.
  QTimer::singleShot(0, [&editor] {
    editor.Edit()->setText("changed");
    QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(editor.EditValue(value));
  EXPECT_EQ(value, "note");
  QTimer::singleShot(0, [&editor] {
    EXPECT_EQ(editor.Edit()->text(), "note");
    editor.Edit()->clear();
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(editor.EditValue(value));
  EXPECT_EQ(value, "");
}

// Progress never passes the maximum, also when the maximum is lowered after progress moved.
struct GaugeCase {
  // A negative progressAfter skips the second SetProgress. Trace: progress 50 and then a maximum
  // of 15 gives a progress of 15.
  const char* name;
  int progressBefore, maximum, progressAfter, expected;
};
class GaugeCap : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeCap, ProgressStaysWithinTheRange) {
  App();
  Gauge gauge;
  const GaugeCase c = GetParam();
  gauge.SetProgress(c.progressBefore);
  gauge.SetMaximum(c.maximum);
  if (c.progressAfter >= 0) gauge.SetProgress(c.progressAfter);
  EXPECT_EQ(gauge.Progress(), c.expected);
  EXPECT_EQ(gauge.Maximum(), c.maximum);
}

INSTANTIATE_TEST_SUITE_P(Gauge, GaugeCap,
                         ::testing::Values(GaugeCase{"PastTheMaximum", 2, 100, 150, 100},
                                           GaugeCase{"MaximumLoweredBelowProgress", 50, 15, -1, 15},
                                           GaugeCase{"MaximumLoweredAboveProgress", 10, 15, -1, 10},
                                           GaugeCase{"OneTickPastTheEnd", 14, 15, 16, 15}),
                         [](const ::testing::TestParamInfo<GaugeCase>& info) {
                           return std::string(info.param.name);
                         });

// The second Acquire fails without error, and NotifyRunning reaches the first instance's listener.
// qWaitFor spins the event loop for up to 5 s until the callback has run exactly once.
TEST(SingleInstance, SecondStartHandsOverToTheFirst) {
  App();
  QTemporaryDir dir;
  SingleInstance first("Orvek Routelynx", dir.path());
  ASSERT_TRUE(first.Acquire());
  int raised = 0;
  first.Listen([&raised] { ++raised; });
  SingleInstance second("Orvek Routelynx", dir.path());
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.NotifyRunning());
  EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, 5000));
  // Another name is another lock.
  SingleInstance other("Routelynx_1_mutex", dir.path());
  EXPECT_TRUE(other.Acquire());
}

TEST(SingleInstance, LockEndsWithTheHolderAndAStaleSocketIsReplaced) {
  App();
  QTemporaryDir dir;
  {
    SingleInstance first("Orvek Routelynx", dir.path());
    ASSERT_TRUE(first.Acquire());
    first.Listen([] {});
  }
  // The first holder is gone at the end of its scope. An empty file with the socket's name, the
  // name's space turned to an underscore, is then left in its place. Listen must replace it
  // without error and still accept a knock.
  QFile stale(dir.path() + "/Orvek_Routelynx.socket");
  stale.open(QIODevice::WriteOnly);
  stale.close();
  SingleInstance again("Orvek Routelynx", dir.path());
  EXPECT_TRUE(again.Acquire());
  int raised = 0;
  again.Listen([&raised] { ++raised; });
  EXPECT_TRUE(again.Error().isEmpty()) << again.Error().toStdString();
  SingleInstance knock("Orvek Routelynx", dir.path());
  EXPECT_TRUE(knock.NotifyRunning());
  EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, 5000));
}

// The lock is refused wherever another user could have placed or replaced it.
struct LockCase {
  // needsRoot marks cases that must give files to another uid. prepare alters the folder or points
  // it at elsewhere before Acquire. reason must appear in Error(), and the empty string matches
  // any error text.
  const char* name;
  bool needsRoot;
  std::function<void(const QString& folder, const QString& elsewhere)> prepare;
  bool acquired;
  const char* reason;
};
class LockFolder : public ::testing::TestWithParam<LockCase> {};

// The owner uid given to files that must belong to another user; changing ownership to it needs
// root, hence the skips.
constexpr uid_t kOtherUid = 65534;

TEST_P(LockFolder, RefusesWhatAnotherUserCouldControl) {
  const LockCase& c = GetParam();
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  App();
  QTemporaryDir dir, elsewhere;
  const QString folder = dir.path() + "/lock";
  ASSERT_TRUE(QDir().mkdir(folder));
  // The folder starts as the test user's own with mode 0700, the state the Normal case acquires
  // from.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
  c.prepare(folder, elsewhere.path());
  SingleInstance guard("Orvek Routelynx", folder);
  EXPECT_EQ(guard.Acquire(), c.acquired);
  EXPECT_TRUE(guard.Error().contains(c.reason)) << guard.Error().toStdString();
  // In every case elsewhere must stay empty, so no lock or socket is ever created by following a
  // link.
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing is made through a link";
  // While the lock is held, a second guard fails to acquire and reports no error.
  if (c.acquired) {
    SingleInstance second("Orvek Routelynx", folder);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.Error().isEmpty()) << "held by another start is no error";
  }
}

void Chown(const QString& path, uid_t uid) {
  // lchown changes the owner of a symbolic link itself rather than its target, which the link case
  // of ChooseFolder relies on.
  ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, uid), 0);
}
void Chmod(const QString& path, mode_t mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}
// Creates an empty lock file and then sets its mode, so the test controls the permissions exactly.
void MakeLock(const QString& folder, mode_t mode) {
  QFile lock(folder + "/Orvek_Routelynx.lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  Chmod(lock.fileName(), mode);
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, LockFolder,
    ::testing::Values(LockCase{"Normal", false, [](const QString&, const QString&) {}, true, ""},
                      LockCase{"FolderOfAnotherUser", true,
                               [](const QString& f, const QString&) { Chown(f, kOtherUid); }, false,
                               "belongs to another user"},
                      LockCase{"GroupWritableFolder", false,
                               [](const QString& f, const QString&) { Chmod(f, 0770); }, false,
                               "lets other users in"},
                      LockCase{"WorldWritableFolder", false,
                               [](const QString& f, const QString&) { Chmod(f, 01777); }, false,
                               "lets other users in"},
                      LockCase{"FolderIsALink", false,
                               [](const QString& f, const QString& e) {
                                 // Replaces the lock folder with a symbolic link to elsewhere,
                                 // keeping the same path.
                                 QDir(f).removeRecursively();
                                 ASSERT_TRUE(QFile::link(e, f));
                               },
                               false, "lock folder"},
                      LockCase{"LockIsALink", false,
                               [](const QString& f, const QString& e) {
                                 ASSERT_TRUE(
                                     QFile::link(e + "/target", f + "/Orvek_Routelynx.lock"));
                               },
                               false, "symbolic link"},
                      LockCase{"LockOfAnotherUser", true,
                               [](const QString& f, const QString&) {
                                 MakeLock(f, 0600);
                                 Chown(f + "/Orvek_Routelynx.lock", kOtherUid);
                               },
                               false, "belongs to another user"},
                      LockCase{"LockWritableByOthers", false,
                               [](const QString& f, const QString&) { MakeLock(f, 0666); }, false,
                               "lets other users in"},
                      LockCase{"OwnLockLeftBehind", false,
                               [](const QString& f, const QString&) { MakeLock(f, 0600); }, true,
                               ""}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// Root never takes a folder that another user could have made first; other users take their own
// runtime folder only when it is closed to everyone else.
TEST(SingleInstance, ChoosesAFolderOnlyTheUserCanOwn) {
  // ChooseFolder takes a uid, a candidate runtime folder, a temporary base and a system run
  // folder. For uid 0 it takes the candidate only when root owns it and otherwise uses the run
  // folder. For another uid it takes a candidate that is its own, closed with mode 0700 and not a
  // link. Otherwise it falls back to "routelynx-" plus the uid under the temporary base.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make folders of other users";
  QTemporaryDir dir;
  const QString rootOwn = dir.path() + "/root-own", userOwn = dir.path() + "/user-own",
                userOpen = dir.path() + "/user-open", link = dir.path() + "/link";
  for (const QString& f : {rootOwn, userOwn, userOpen}) ASSERT_TRUE(QDir().mkdir(f));
  Chmod(rootOwn, 0700);
  Chmod(userOwn, 0700);
  Chown(userOwn, 1000);
  Chmod(userOpen, 0755);
  Chown(userOpen, 1000);
  ASSERT_TRUE(QFile::link(userOwn, link));
  // The link is owned by uid 1000 as well, so only its being a link can make ChooseFolder turn it
  // down.
  Chown(link, 1000);
  const QString run = "/run/routelynx", tmp = "/tmp";
  EXPECT_EQ(SingleInstance::ChooseFolder(0, "", tmp, run), run) << "as under sudo";
  EXPECT_EQ(SingleInstance::ChooseFolder(0, userOwn, tmp, run), run)
      << "the caller's folder passed on by sudo";
  EXPECT_EQ(SingleInstance::ChooseFolder(0, rootOwn, tmp, run), rootOwn);
  EXPECT_EQ(SingleInstance::ChooseFolder(1000, userOwn, tmp, run), userOwn);
  EXPECT_EQ(SingleInstance::ChooseFolder(1000, userOpen, tmp, run), "/tmp/routelynx-1000");
  EXPECT_EQ(SingleInstance::ChooseFolder(1000, link, tmp, run), "/tmp/routelynx-1000");
  EXPECT_EQ(SingleInstance::ChooseFolder(1000, "", tmp, run), "/tmp/routelynx-1000");
}

TEST(SingleInstance, NobodyListeningMeansNoHandOver) {
  App();
  QTemporaryDir dir;
  SingleInstance lone("Orvek Routelynx", dir.path());
  // With nobody listening, NotifyRunning gives up after the 200 ms passed in and returns false.
  EXPECT_FALSE(lone.NotifyRunning(200));
}

}  // namespace

#include "Ordana/shell/ComponentRegistration.h"

namespace {

// The script appends its arguments to "calls". Registration must run it with /s for Pelix.so and
// then Kestrum.so from the folder, call the wait callback once with 50 between the two runs, and
// log nothing when both exit 0.
TEST(ComponentRegistration, RegistersPelixThenKestrumSilently) {
  QTemporaryDir dir;
  QFile tool(dir.path() + "/regsvr32");
  tool.open(QIODevice::WriteOnly);
  tool.write(("#!/bin/sh\necho \"$@\" >> '" + dir.path() + "/calls'\n").toUtf8());
  tool.close();
  tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  std::vector<int> waits;
  std::vector<std::string> log;
  RegisterComponentServers(
      dir.path(), [&](int ms) { waits.push_back(ms); },
      [&](const std::string& s) { log.push_back(s); });
  QFile calls(dir.path() + "/calls");
  ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(calls.readAll()),
            "/s " + dir.path() + "/Pelix.so\n/s " + dir.path() + "/Kestrum.so\n");
  EXPECT_EQ(waits, std::vector<int>{50});
  EXPECT_TRUE(log.empty());
}

// A tool that others could change is never run; a refused registration is logged with its code.
TEST(ComponentRegistration, ChecksTheToolAndLogsFailures) {
  // A tool writable by group or others is refused before it runs, so "calls" never appears. A tool
  // that exits with 6 runs, and the code is logged.
  const struct {
    const char* name;
    QFile::Permissions permissions;
    const char* exitCode;
    bool runs;
    std::string logged;
  } cases[] = {
      {"group-writable tool",
       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup,
       "0", false, "is not run: it is writable by group or others"},
      {"refused server", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, "6", true,
       "with code 6"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    QFile tool(dir.path() + "/regsvr32");
    tool.open(QIODevice::WriteOnly);
    tool.write(("#!/bin/sh\necho \"$@\" >> '" + dir.path() + "/calls'\nexit " + c.exitCode + "\n")
                   .toUtf8());
    tool.close();
    tool.setPermissions(c.permissions);
    std::vector<std::string> log;
    RegisterComponentServers(
        dir.path(), [](int) {}, [&](const std::string& s) { log.push_back(s); });
    EXPECT_EQ(QFile::exists(dir.path() + "/calls"), c.runs) << c.name;
    ASSERT_FALSE(log.empty()) << c.name;
    EXPECT_NE(log.front().find(c.logged), std::string::npos) << c.name << ": " << log.front();
  }
}

// Started with the program, the registration runs while the program goes on; the first
// activation's Finish() waits for both, the pause between them kept, and logs what failed in order.
TEST(ComponentRegistration, RunsBesideTheStartAndFinishesAtTheFirstActivation) {
  QTemporaryDir dir;
  const QString d = dir.path();
  QFile tool(d + "/regsvr32");
  tool.open(QIODevice::WriteOnly);
  // Each call waits (bounded) until the test lets it go, and notes when it began and ended.
  tool.write(("#!/bin/sh\ndate +%s%N >> '" + d + "/begun'\ni=0\nwhile [ ! -e '" + d +
              "/go' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\necho \"$@\" >> '" + d +
              "/calls'\ndate +%s%N >> '" + d + "/ended'\nexit 6\n")
                 .toUtf8());
  tool.close();
  tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  std::vector<std::string> log;
  {
    // Constructing the run starts registration in the background and returns at once. "calls" is
    // still missing because the script is waiting for "go".
    ComponentRegistrationRun run(d);
    EXPECT_FALSE(QFile::exists(d + "/calls")) << "the start waited for the registration";
    QFile go(d + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // Finish blocks until both runs end and then logs the two failures in order. The second Finish
    // adds nothing, which the log size of 2 confirms.
    run.Finish([&](const std::string& s) { log.push_back(s); });
    run.Finish([&](const std::string& s) { log.push_back("again: " + s); });
  }
  QFile calls(d + "/calls");
  ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(calls.readAll()), "/s " + d + "/Pelix.so\n/s " + d + "/Kestrum.so\n");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("Pelix.so with code 6"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("Kestrum.so with code 6"), std::string::npos) << log[1];
  const auto stamps = [&](const char* name) {
    QFile f(d + "/" + name);
    f.open(QIODevice::ReadOnly);
    std::vector<qint64> out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) out.push_back(line.toLongLong());
    return out;
  };
  const std::vector<qint64> begun = stamps("begun"), ended = stamps("ended");
  ASSERT_EQ(begun.size(), 2u);
  ASSERT_EQ(ended.size(), 2u);
  // At least 100,000,000 ns, that is 100 ms, must pass between the end of the first registration
  // and the start of the second.
  EXPECT_GE(begun[1] - ended[0], 100'000'000) << "the pause between the registrations";
}

}  // namespace

#include <QProcess>

namespace {

// Both processes share one environment. XDG_RUNTIME_DIR points at the private folder so both use
// the same lock folder, and the program folder and registry are private too. The second start must
// hand over and exit with code 0 while the first keeps running.
TEST(SingleInstance, SecondWizardEndsAndTheFirstKeepsRunning) {
  ShellFixture f;  // a private program folder
  // The wizard needs its component servers to get past its first activation.
  CopyComponentServers(f.programDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", f.dir.path());
  env.insert("ROUTELYNX_PROGRAM_DIR", f.programDir);
  env.insert("ROUTELYNX_REGISTRY", f.dir.path() + "/registry");
  const QString program = QString(build_paths::kProgramDir) + "/Ordana";
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted(10000));
  // The first wizard stands once it has shown its first page.
  EXPECT_TRUE(QTest::qWaitFor(
      [&f] {
        // The first wizard counts as ready once its log holds the version line, which it writes
        // when its first page is shown.
        QFile log(f.programDir + "LOG.TXT");
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Routelynx Version");
      },
      20000));
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(program, {});
  EXPECT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(10000);
}

}  // namespace
