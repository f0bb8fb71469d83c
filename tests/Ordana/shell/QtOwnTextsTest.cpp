// Qt's own dialogs in the wizard's language: the save dialog of the Wi-Fi file and of the report
// is Qt's, and it speaks Russian in the Russian wizard.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QRegularExpression>

#include "Ordana/shell/QtOwnTexts.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

bool HasCyrillic(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}

QString SaveButtonOfANewDialog() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  return dialog.labelText(QFileDialog::Accept) + " / " + dialog.labelText(QFileDialog::Reject);
}

TEST(QtOwnTexts, TheSaveDialogFollowsTheWizardsLanguage) {
  App();
  ASSERT_TRUE(UseQtTextsOf("RUSSIAN"))
      << "no Qt translations in " << QtTranslationsFolder().toStdString();
  const QString russian = SaveButtonOfANewDialog();
  EXPECT_TRUE(HasCyrillic(russian)) << russian.toStdString();
  EXPECT_TRUE(UseQtTextsOf("RUSSIAN")) << "asked again, nothing changes";

  EXPECT_TRUE(UseQtTextsOf("English"));
  const QString english = SaveButtonOfANewDialog();
  EXPECT_FALSE(HasCyrillic(english)) << english.toStdString();
  EXPECT_TRUE(english.contains("Save")) << english.toStdString();

  ASSERT_TRUE(UseQtTextsOf("RUSSIAN"));
  EXPECT_EQ(SaveButtonOfANewDialog(), russian);
  UseQtTextsOf("ENGLISH");
}

}  // namespace
