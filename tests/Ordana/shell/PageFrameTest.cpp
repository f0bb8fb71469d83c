/*
 * Tests the frame that TStepPage::Execute puts around a page, the loan of a run-long form onto a
 * page's inner panel, and the PasswordPair controls. BuildPage overrides only Build: it records
 * the inner panel it is given and, when lend is set, borrows that form through BorrowForm so the
 * FormBorrow can be checked. FrameWorld starts the shell, installs prefixing translation hooks and
 * hands out pages that are already executed. Each of the four FormLoan cases ends a loan its own
 * way, and each must leave the form alive, back under its owner with its old geometry, and hidden.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "Ordana/shell/FormBorrow.h"
#include "Ordana/shell/LaterForms.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/TStepPage.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

// A page that writes only its Build: it records the panel it was given and, when asked, borrows
// a form there.
class BuildPage : public TStepPage {
 public:
  using TStepPage::TStepPage;
  QWidget* builtOn = nullptr;
  QWidget* lend = nullptr;
  FormBorrow* loan = nullptr;

 protected:
  void Build(QWidget* inner) override {
    builtOn = inner;
    AddCaption(inner, "laCaption", 40, 27);
    // Borrowing inside Build, after the inner panel exists, moves the form onto that panel.
    if (lend) loan = &BorrowForm(*lend);
  }
};

struct FrameWorld : ShellFixture {
  FrameWorld() {
    Start();
    services.translateControl = [](QObject& c) { TStepPage::SetCaption(c, "T:" + c.objectName()); };
    services.languageText = [](const QString& key) { return "G:" + key; };
  }
  // Execute runs before the page is returned, so the caller gets a page that is already loaded,
  // logged and built.
  std::unique_ptr<BuildPage> Page(QWidget* lend = nullptr) {
    auto page = std::make_unique<BuildPage>(services, 1);
    page->lend = lend;
    page->Execute();
    return page;
  }
};

TEST(PageFrame, ExecuteMakesThePanelsAndBuildsOnTheInnerOne) {
  FrameWorld w;
  auto page = w.Page();
  ASSERT_NE(page->builtOn, nullptr);
  EXPECT_EQ(page->Inner(), page->builtOn);
  // The inner panel's parent is the outer page panel at 140,162, and that panel's parent is the
  // main window.
  EXPECT_EQ(page->builtOn->parentWidget()->geometry(), QRect(140, 162, 475, 261));
  EXPECT_EQ(page->builtOn->parentWidget()->parentWidget(), w.main.get());
  auto* caption = page->builtOn->findChild<QLabel*>("laCaption");
  ASSERT_NE(caption, nullptr) << "the builder's control is on the inner panel";
  EXPECT_EQ(caption->text(), "T:laCaption");
  EXPECT_FALSE(w.log.empty()) << "the step was loaded and logged before the page was built";
}

// How a page's loan of a run-long form ends.
enum class LoanEnd { PageEnds, PanelGoes, LaterPageBorrows, GivenBackEarly };

class FormLoan : public ::testing::TestWithParam<LoanEnd> {};

TEST_P(FormLoan, TheFormSurvivesAndIsBackWithItsOwnerHidden) {
  FrameWorld w;
  QWidget owner;  // the form's owner, as the program's window list is
  auto* form = new TfmDMes;
  form->setParent(&owner);
  form->setGeometry(5, 6, 200, 100);
  form->hide();
  QPointer<TfmDMes> alive(form);

  auto page = w.Page(form);
  EXPECT_EQ(form->parentWidget(), page->Inner());
  // The form fills the inner panel less one pixel on each side: a 473 by 259 panel gives 1,1 and
  // 471 by 257.
  EXPECT_EQ(form->geometry(), QRect(1, 1, page->Inner()->width() - 2, page->Inner()->height() - 2));
  EXPECT_TRUE(form->isVisible());

  std::unique_ptr<BuildPage> later;
  switch (GetParam()) {
    case LoanEnd::PageEnds:
      page.reset();
      break;
    case LoanEnd::PanelGoes:
      // Qt deletes a widget's children with it, so the form survives only if the loan takes it
      // back before the panel goes; alive checks this below.
      delete page->Inner();
      break;
    case LoanEnd::LaterPageBorrows:
      // A second page borrows the same form while the first still holds its loan, so the form
      // moves to the later page's panel.
      later = w.Page(form);
      EXPECT_EQ(form->parentWidget(), later->Inner());
      page.reset();  // the first loan no longer holds the form: it leaves it where it is
      EXPECT_EQ(form->parentWidget(), later->Inner());
      EXPECT_TRUE(form->isVisible());
      later.reset();
      break;
    case LoanEnd::GivenBackEarly:
      page->loan->GiveBack();
      EXPECT_FALSE(page->loan->Holds());
      break;
  }
  // A QPointer turns null when its object is destroyed, so this catches a form deleted along with
  // a page or a panel.
  ASSERT_FALSE(alive.isNull()) << "the form outlives the loan";
  EXPECT_EQ(form->parentWidget(), &owner);
  EXPECT_EQ(form->geometry(), QRect(5, 6, 200, 100));
  EXPECT_TRUE(form->isHidden());
  // In the PageEnds and LaterPageBorrows cases page is already null and this reset does nothing;
  // in the other two it ends a page whose loan is already over.
  page.reset();
  EXPECT_EQ(form->parentWidget(), &owner) << "a loan given back does nothing more";
}

INSTANTIATE_TEST_SUITE_P(Ends, FormLoan,
                         ::testing::Values(LoanEnd::PageEnds, LoanEnd::PanelGoes,
                                           LoanEnd::LaterPageBorrows, LoanEnd::GivenBackEarly));

TEST(PasswordPair, MaskedUntilShownAndTheMatchLabelFollowsBothEdits) {
  FrameWorld w;
  auto page = w.Page();
  // The names are the edit, its caption, the confirmation, its caption and the match label; both
  // edits share top 60, and the confirmation starts 135 pixels right of the edit (162-27).
  PasswordPair pair(*page, page->Inner(), {"edPW", "laPW", "edPW2", "laPW2", "laMATCH"},
                    {.top = 60, .left = 27, .width = 120, .confirmTop = 60, .confirmLeft = 162});
  QCheckBox* show = pair.AddShowBox(90, 27);
  int changes = 0;
  pair.Changed = [&changes] { ++changes; };
  EXPECT_EQ(pair.Edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(pair.Confirmation->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(show->isChecked());
  EXPECT_EQ(show->objectName(), "cbSHOW_PASSWORD");
  EXPECT_EQ(pair.EditCaption->text(), "T:laPW");

  show->click();
  EXPECT_EQ(pair.Edit->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(pair.Confirmation->echoMode(), QLineEdit::Normal);
  show->click();
  EXPECT_EQ(pair.Edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(pair.Confirmation->echoMode(), QLineEdit::Password);

  struct Typed {
    QString edit, confirmation, match;
  };
  // The match label is empty only when both edits are empty; one empty side counts as a mismatch.
  for (const Typed& t :
       {Typed{"abc", "", "Пароли не совпадают!"}, Typed{"abc", "abc", "Пароли совпадают"},
        Typed{"", "abc", "Пароли не совпадают!"}, Typed{"", "", ""}}) {
    pair.Edit->setText(t.edit);
    pair.Confirmation->setText(t.confirmation);
    EXPECT_EQ(pair.MatchLabel->text(), t.match)
        << t.edit.toStdString() << "/" << t.confirmation.toStdString();
  }
  EXPECT_GT(changes, 0);

  // A newline in the shown confirmation counts as a control character; hiding the confirmation
  // removes it from that check and clears the match label.
  pair.Confirmation->setText("x\ny");
  EXPECT_TRUE(pair.HoldsControlCharacter());
  pair.SetConfirmationShown(false);
  EXPECT_TRUE(pair.Confirmation->isHidden());
  EXPECT_FALSE(pair.HoldsControlCharacter()) << "a hidden confirmation is not checked";
  EXPECT_EQ(pair.MatchLabel->text(), "");
}

}  // namespace
