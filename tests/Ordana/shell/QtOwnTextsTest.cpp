// Qt's own dialogs in the wizard's language: the save dialog of the Wi-Fi file and of the report
// is Qt's, and it speaks Russian in the Russian wizard.

#include <gtest/gtest.h>

#include <tuple>

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QTreeView>
#include <QHeaderView>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Ordana/engine/TXMLLang.h"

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

// The file dialogs start in the user's home folder where no folder is given (never in the folder
// the wizard runs in), and their detailed list shows each column's header whole.
TEST(QtOwnTexts, TheFileDialogsStartAtHomeWithTheirColumnsWhole) {
  App();
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  const QString homePath = QDir(home.path()).canonicalPath();
  for (const char* language : {"RUSSIAN", "ENGLISH"}) {
    CurrentLanguage = language;
    const auto folder = WizardFolderDialog(nullptr, QString());
    EXPECT_EQ(folder->directory().canonicalPath(), homePath) << language;
    const auto save = WizardSaveDialog(nullptr, "report", "report.zip");
    EXPECT_EQ(save->directory().canonicalPath(), homePath) << language;
    save->setViewMode(QFileDialog::Detail);
    save->show();
    QApplication::processEvents();
    auto* list = save->findChild<QTreeView*>();
    ASSERT_NE(list, nullptr);
    const QHeaderView* header = list->header();
    for (int column = 1; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
          << language << " column " << column;
    }
    save->hide();
  }
  qputenv("HOME", savedHome);
  CurrentLanguage = "RUSSIAN";
  UseQtTextsOf("ENGLISH");
}

// The folder picker's list: the type and date columns speak the wizard's language whatever the
// system's language, as the rest of the dialog does.
TEST(QtOwnTexts, TheFolderPickersListSpeaksTheWizardsLanguage) {
  App();
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("archives"));
  for (const auto& [language, folder, locale] :
       {std::tuple{"RUSSIAN", "Папка", QLocale::Russian},
        std::tuple{"ENGLISH", "Folder", QLocale::English}}) {
    CurrentLanguage = language;
    const auto dialog = WizardFolderDialog(nullptr, dir.path());
    ASSERT_NE(dialog->proxyModel(), nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(dialog->proxyModel()->sourceModel());
    ASSERT_NE(files, nullptr);
    const QModelIndex source = files->index(dir.path() + "/archives");
    ASSERT_TRUE(source.isValid());
    const QModelIndex type = dialog->proxyModel()->mapFromSource(source.siblingAtColumn(2));
    const QModelIndex date = dialog->proxyModel()->mapFromSource(source.siblingAtColumn(3));
    EXPECT_EQ(type.data().toString().toStdString(), folder) << language;
    const QDateTime modified = QFileInfo(dir.path() + "/archives").lastModified();
    EXPECT_EQ(date.data().toString(), QLocale(locale).toString(modified, QLocale::ShortFormat))
        << language;
  }
  CurrentLanguage = "RUSSIAN";
  UseQtTextsOf("ENGLISH");
}

}  // namespace
