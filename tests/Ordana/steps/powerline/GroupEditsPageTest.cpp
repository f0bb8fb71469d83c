// A value typed in groups (a device key, a MAC): which edit a key let go passes the focus to, and
// the device key form's row passing it on as the keys are typed, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <vector>

#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"
#include "Ordana/steps/shared/GroupEdits.h"
#include "tests/Ordana/steps/StepRig.h"

namespace group_edits_page_test {

// Each case sets a row edit's text, lets one key go and checks which edit NextOnKeyUp hands the
// focus to. Only a group filled to its length passes it on, with a typed key or Right. Tab,
// Backtab, Backspace, a part-filled group, the last group and an edit outside the row pass
// nothing.
TEST(GroupEdits, AKeyLetGoInAWholeGroupPassesTheFocusToTheNextEdit) {
  StepRig rig;  // the application the edits need
  QWidget form;
  // Three edits of two characters each go into form with a sign between neighbours. Names take a
  // 1-based suffix, so the third edit is edG3.
  const std::vector<QLineEdit*> edits = groupedits::AddRow(form, {.editName = "edG",
                                                                  .signName = "laSign",
                                                                  .sign = "-",
                                                                  .groups = 3,
                                                                  .left = 0,
                                                                  .top = 0,
                                                                  .editWidth = 40,
                                                                  .signWidth = 10,
                                                                  .height = 20,
                                                                  .groupLength = 2});
  QLineEdit stranger;
  // The stranger gets its text once here, because the loop sets text only on row edits.
  stranger.setText("AB");
  const struct {
    int edit;  // -1: an edit not of the row
    const char* text;
    int key;
    int next;  // -1: none
  } cases[] = {
      {0, "AB", Qt::Key_B, 1},        {1, "CD", Qt::Key_D, 2},    {0, "A", Qt::Key_A, -1},
      {0, "", Qt::Key_Backspace, -1}, {0, "AB", Qt::Key_Tab, -1}, {0, "AB", Qt::Key_Backtab, -1},
      {2, "EF", Qt::Key_F, -1},       {-1, "AB", Qt::Key_B, -1},  {0, "AB", Qt::Key_Right, 1},
  };
  for (const auto& c : cases) {
    QLineEdit* edit = c.edit < 0 ? &stranger : edits[static_cast<std::size_t>(c.edit)];
    if (c.edit >= 0) edit->setText(c.text);
    // The 2 passed here matches the row's groupLength.
    const QLineEdit* next = groupedits::NextOnKeyUp(edits, edit, c.key, 2);
    EXPECT_EQ(next, c.next < 0 ? nullptr : edits[static_cast<std::size_t>(c.next)])
        << "edit " << c.edit << " holding " << c.text << ", key " << c.key;
  }
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[2]->objectName(), "edG3");
  EXPECT_EQ(edits[2]->maxLength(), 2);
  // Three edits need only two signs, so no label follows the last edit.
  EXPECT_EQ(form.findChildren<QLabel*>().size(), 2) << "a sign between two edits, none after";
}

TEST(GroupEdits, TheKeyFormPassesTheFocusOnAsEachGroupIsTyped) {
  StepRig rig;
  TfmHQL_PW2_DAK_ADD form;
  // The form is shown and made the active window so setFocus and hasFocus give real answers
  // offscreen.
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  form.edDAK[0]->setFocus();
  ASSERT_TRUE(form.edDAK[0]->hasFocus());
  QTest::keyClicks(form.edDAK[0], "abc");
  EXPECT_TRUE(form.edDAK[0]->hasFocus()) << "three characters stay";
  QTest::keyClicks(form.edDAK[0], "d");
  EXPECT_TRUE(form.edDAK[1]->hasFocus());
  QTest::keyClicks(form.edDAK[1], "efgh");
  EXPECT_TRUE(form.edDAK[2]->hasFocus());
  form.edDAK[1]->setFocus();
  // Only a Tab release is sent, with no press, so nothing but the row's key-up handling could move
  // the focus.
  QTest::keyRelease(form.edDAK[1], Qt::Key_Tab);
  EXPECT_TRUE(form.edDAK[1]->hasFocus()) << "Tab moves the focus itself";
  form.edDAK[3]->setFocus();
  // edDAK[3] has no edit after it, so filling it keeps the focus there.
  QTest::keyClicks(form.edDAK[3], "mnop");
  EXPECT_TRUE(form.edDAK[3]->hasFocus()) << "the last group keeps it";
}

}  // namespace group_edits_page_test
