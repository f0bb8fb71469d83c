#include "Ordana/shell/QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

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

}  // namespace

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
