/*
 * Tests the control builders of a step page, each on a PageWorld that starts the shell and creates
 * a page's outer and inner panels. The fixture installs translation hooks that prefix "T:" to a
 * control's object name and "G:" to a language key, so a test can tell which hook gave a caption.
 * The tests check the geometry and captions that PlaceInput and the check box, radio and grid
 * builders give, the note panels, a transition queued to run after the current event, and markup
 * shown as plain text. The last test checks that a provider preset file is loaded into the setup.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>

#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/ProviderPreset.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/shell/TfmAsk.h"
#include "Ordana/engine/TXML.h"

namespace {

// The base ShellFixture and the page member are built before the body runs, so Start, the hooks
// and the panels all come after the page exists; the hooks must be set before any builder asks for
// a caption.
struct PageWorld : ShellFixture {
  TStepPage page{services, 1};
  QWidget *outer = nullptr, *inner = nullptr;
  PageWorld() {
    Start();
    services.translateControl = [](QObject& c) { TStepPage::SetCaption(c, "T:" + c.objectName()); };
    services.languageText = [](const QString& key) { return "G:" + key; };
    page.CreatePagePanels(outer, inner);
  }
};

TEST(PageBuilders, PagePanelsAndCover) {
  PageWorld w;
  // The outer panel sits at 140,162 and is 475 by 261; the inner panel is inset one pixel on each
  // side, so 475-2=473 by 261-2=259.
  EXPECT_EQ(w.outer->geometry(), QRect(140, 162, 475, 261));
  EXPECT_EQ(w.inner->geometry(), QRect(1, 1, 473, 259));
  ASSERT_NE(w.main->CoverPanel(), nullptr);
  EXPECT_TRUE(w.main->CoverPanel()->isVisible());
  w.factory->RunStep(10);  // the factory hides the cover once a step is built
  EXPECT_FALSE(w.main->CoverPanel()->isVisible());
}

TEST(PageBuilders, HiddenTransitionRunsAfterTheCurrentEvent) {
  PageWorld w;
  TTransList add;
  add.NameTrans = "_Add";
  add.TargetId = 10;
  w.page.Trans.Items = {add};
  const TStep* before = w.factory->CurrentStep();
  // The transition is found by name in Trans.Items and queued: the current step stays the same
  // until processEvents delivers the queued call, and then step 10 is current.
  w.page.RunTransitionLater("_Add");
  EXPECT_EQ(w.factory->CurrentStep(), before) << "nothing runs under the handler that asked";
  QCoreApplication::processEvents();
  ASSERT_NE(w.factory->CurrentStep(), before);
  EXPECT_EQ(w.factory->CurrentStep()->StepId, 10);
}

TEST(PageBuilders, PlaceInputPutsTheCaptionAbove) {
  PageWorld w;
  auto* edit = new QLineEdit;
  // The caption goes 20 pixels above the control at the same left: an edit with top 60 and left 30
  // gets its caption at 30,40.
  QLabel* caption = w.page.PlaceInput(w.inner, edit, "laLogin", 60, 30, 200);
  EXPECT_EQ(edit->parentWidget(), w.inner);
  EXPECT_EQ(edit->x(), 30);
  EXPECT_EQ(edit->y(), 60);
  EXPECT_EQ(edit->width(), 200);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->pos(), QPoint(30, 40));
  EXPECT_EQ(caption->text(), "T:laLogin");
  EXPECT_EQ(caption->objectName(), "laLogin");

  auto* ip = new CEditIPAddr;
  QLabel* none = w.page.PlaceInput(w.inner, ip, "", 100, 30, 100);
  // Wider than asked where the page's font needs more room to show "255" whole.
  EXPECT_EQ(ip->geometry(), QRect(30, 100, std::max(100, ip->minimumWidth()), 21));
  EXPECT_EQ(none, nullptr) << "an empty key makes no label";

  auto* combo = new QComboBox;
  // The combo is left non-editable, and the check box takes the caption's place 20 pixels above it
  // (150-20=130). It is 250 wide whatever width was asked, and its text comes from the language
  // hook, not the control hook.
  QCheckBox* check = w.page.PlaceInputWithCheckBox(w.inner, combo, "cbAuto", 150, 30, 120);
  EXPECT_FALSE(combo->isEditable());
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->geometry(), QRect(30, 130, 250, 20));
  EXPECT_EQ(check->text(), "G:cbAuto");

  QRadioButton* radio = w.page.AddRadioButton(w.inner, "rbOne", 200, 10);
  // Arguments are top then left, so top 200 and left 10 give x 10, y 200 and a fixed size of 400
  // by 30.
  EXPECT_EQ(radio->geometry(), QRect(10, 200, 400, 30));
  EXPECT_EQ(radio->text(), "T:rbOne");
}

// Height of the text in a grab of a control: from the first to the last row with dark pixels
// right of fromX. One line of the wizard font stays below 16 pixels.
int TextHeight(QWidget* w, int fromX) {
  // grab renders the control into a pixmap without showing it on screen.
  const QImage image = w->grab().toImage();
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = fromX; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 170) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  // A grab with no dark pixel right of fromX measures 0.
  return first < 0 ? 0 : last - first + 1;
}

TEST(PageBuilders, CheckBoxAndRadioCaptionsWrap) {
  PageWorld w;
  const QString caption =
      "Использовать для подключения к Интернету сервер, указанный поставщиком услуг";
  QRadioButton* radio = w.page.AddRadioButton(w.inner, "rbLong", 20, 10);
  radio->setText(caption);
  // Starting at x 24 skips the indicator, so only caption rows count; more than 20 pixels means at
  // least two lines, since one line stays below 16.
  EXPECT_GT(TextHeight(radio, 24), 20)
      << "a caption wider than the radio button goes on in a second line";
  QCheckBox* check = w.page.AddCheckBox(w.inner, "cbLong", 80, 10);
  check->setText(caption);
  check->resize(250, 60);
  EXPECT_GT(TextHeight(check, 24), 20);
  check->setText("Да");
  EXPECT_LT(TextHeight(check, 24), 16);
  // The point 240,30 lies in the 250 by 60 box far to the right of the short caption's text.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(240, 30));
  EXPECT_TRUE(check->isChecked()) << "a click anywhere on the caption toggles it";
}

TEST(PageBuilders, GridSelectsRowsWithoutCellLines) {
  PageWorld w;
  QTableWidget* grid = w.page.AddGrid(w.inner, "sgChannels", 30, 10, 450, 120);
  EXPECT_EQ(grid->geometry(), QRect(10, 30, 450, 120));
  EXPECT_EQ(grid->objectName(), "sgChannels");
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(grid->showGrid());
}

// What a label shows of its text, markup resolved or not.
QString Shown(QLabel* label) {
  // Selecting the label's whole text and reading the selection gives what the label displays: if
  // the markup were resolved, the selection would lack the tags and differ from the raw string.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setSelection(0, static_cast<int>(label->text().size()));
  return label->selectedText();
}

TEST(PageBuilders, TextsWithMarkupAreShownAsWritten) {
  PageWorld w;
  const QString ssid = "<b>Home</b><img src=\"/etc/passwd\">";
  w.page.CreateNotePanel(w.inner, 10, 150, 453, 100, QColor(102, 102, 102));
  w.page.ShowNote(ssid);
  EXPECT_EQ(Shown(w.main->Notes().NoteLabel), ssid);
  TfmAsk& ask = TfmAsk::Instance();
  ask.MessageLabel()->setText(ssid);
  EXPECT_EQ(Shown(ask.MessageLabel()), ssid);
}

TEST(PageBuilders, NotePanels) {
  PageWorld w;
  w.page.CreateNotePanel(w.inner, 10, 150, 453, 100, QColor(255, 0, 0));
  NotePanels& n = w.main->Notes();
  EXPECT_FALSE(n.NotePanel->isVisible());
  EXPECT_EQ(n.NoteInnerPanel->geometry(), QRect(1, 1, 451, 98));
  EXPECT_EQ(n.NoteLabel->geometry(), QRect(16, 3, 403, 93));
  w.page.ShowNote("note");
  EXPECT_TRUE(n.NotePanel->isVisible());
  EXPECT_EQ(n.NoteLabel->text(), "note");
  w.page.HideNote();
  EXPECT_FALSE(n.NotePanel->isVisible());
  w.page.CreateWideNotePanel(w.inner, 10, 200, 453, 52, QColor(102, 102, 102));
  w.page.ShowWideNote("wide");
  EXPECT_EQ(n.WideNoteLabel->width(), 453);
  EXPECT_EQ(n.WideNoteLabel->objectName(), "laPanelRounded34");
}

// The preset holds a name line, three encoded ids (country, town, provider), then a login and a
// password, each line ending in CRLF. The empty c.PVD is a second preset file; every expectation
// comes from b-provider.pvd.
TEST(ProviderPreset, ReadsTheFirstPresetFile) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  QFile preset(f.programDir + "b-provider.pvd");
  preset.open(QIODevice::WriteOnly);
  preset.write(("Net Provider\r\n" + EncodeText("7") + "\r\n" + EncodeText("12") + "\r\n" +
                EncodeText("3") + "\r\nlogin\r\npassword\r\n")
                   .toUtf8());
  preset.close();
  QFile later(f.programDir + "c.PVD");
  later.open(QIODevice::WriteOnly);
  later.close();
  // The flags start cleared and the provider set to an old name, so the asserts below show that
  // the loader set the flags and emptied the provider.
  f.setup->Provider = "old";
  f.setup->RebuildPortGrid = false;
  f.setup->ReloadChannels = false;
  LoadProviderPreset(*f.setup, main);
  EXPECT_TRUE(f.setup->RebuildPortGrid);
  EXPECT_TRUE(f.setup->ReloadChannels)
      << "a preset provider's channels are loaded as for a chosen provider";
  EXPECT_TRUE(f.setup->ProviderPresetLoaded);
  EXPECT_EQ(f.setup->PresetName, "Net Provider");
  EXPECT_EQ(f.setup->PresetCountryId, 7);
  EXPECT_EQ(f.setup->PresetTownId, 12);
  EXPECT_EQ(f.setup->PresetProviderId, 3);
  EXPECT_TRUE(f.setup->Provider.isEmpty());
  EXPECT_TRUE(f.setup->SaveWlanFile);
}

}  // namespace
