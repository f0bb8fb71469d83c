#include "Ordana/shell/QtOwnTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>
#include <memory>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WriteLog.h"

namespace {

struct Loaded {
  std::unique_ptr<QTranslator> translator;
  bool russian = false;
  bool reported = false;  // a missing translation is logged once
};

Loaded& Current() {
  static Loaded loaded;
  return loaded;
}

bool IsEnglish(const std::string& language) {
  return QString::fromStdString(language).compare("ENGLISH", Qt::CaseInsensitive) == 0;
}

// The type and date columns of Qt's file list in the wizard's language; the other columns as Qt
// shows them.
class WizardFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != 2 && index.column() != 3))
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == 3) {
      const QLocale locale(IsEnglish(CurrentLanguage) ? QLocale::English : QLocale::Russian);
      return locale.toString(info.lastModified(), QLocale::ShortFormat);
    }
    if (info.isDir()) return ProjectText(addedtexts::kFileListFolder);
    if (info.suffix().isEmpty()) return ProjectText(addedtexts::kFileListFile);
    return ProjectText(addedtexts::kFileListFileOf).arg(info.suffix().toUpper());
  }
};

// Where a dialog starts: the given folder or file, a bare file name in the user's home folder,
// and the home folder where none is given; never the folder the wizard happens to run in.
QString StartPlace(const QString& start) {
  if (start.isEmpty()) return QDir::homePath();
  if (QFileInfo(start).isRelative()) return QDir::home().filePath(start);
  return start;
}

// The dialog's size, room enough for every column of its detailed list.
constexpr int kDialogWidth = 760;
constexpr int kDialogHeight = 460;

std::unique_ptr<QFileDialog> WizardDialog(QWidget* parent, const QString& title,
                                          const QString& start) {
  UseQtTextsOf(CurrentLanguage);  // the language page may have changed it
  auto dialog = std::make_unique<QFileDialog>(parent, title, StartPlace(start));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setProxyModel(new WizardFileColumns(dialog.get()));
  dialog->resize(kDialogWidth, kDialogHeight);
  // The columns after the name take the width their headers and texts need.
  if (auto* list = dialog->findChild<QTreeView*>())
    for (int column = 1; column < list->header()->count(); ++column)
      list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  return dialog;
}

}  // namespace

std::unique_ptr<QFileDialog> WizardFolderDialog(QWidget* parent, const QString& start) {
  auto dialog = WizardDialog(parent, QString(), start);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  return dialog;
}

std::unique_ptr<QFileDialog> WizardSaveDialog(QWidget* parent, const QString& title,
                                              const QString& proposed) {
  auto dialog = WizardDialog(parent, title, proposed);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  return dialog;
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool UseQtTextsOf(const std::string& language) {
  Loaded& loaded = Current();
  const bool russian = !IsEnglish(language);
  if (russian == loaded.russian && (!russian || loaded.translator)) return true;
  if (loaded.translator) {
    QCoreApplication::removeTranslator(loaded.translator.get());
    loaded.translator.reset();
  }
  loaded.russian = russian;
  if (!russian) return true;
  auto translator = std::make_unique<QTranslator>();
  // qt_ru carries qtbase_ru and the other modules' files.
  for (const char* name : {"qt_ru", "qtbase_ru"})
    if (translator->load(QString::fromLatin1(name), QtTranslationsFolder())) {
      QCoreApplication::installTranslator(translator.get());
      loaded.translator = std::move(translator);
      return true;
    }
  if (!loaded.reported) {
    WriteLog("Qt's Russian texts were not found in " + QtTranslationsFolder() +
             ": Qt's dialogs speak English");
    loaded.reported = true;
  }
  return false;
}
