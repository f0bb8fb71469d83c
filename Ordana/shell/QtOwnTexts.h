#pragma once
// Qt's own texts (the file dialogs, the standard buttons) in the wizard's language. Qt speaks
// English by itself; for any other language of the wizard its Russian translations are loaded
// from the system's Qt translations folder (Debian's qt6-translations-l10n). A missing file
// leaves Qt's English and says so in the log once.

#include <memory>
#include <string>

class QFileDialog;
class QString;
class QWidget;

// Makes Qt's own texts follow the language ("ENGLISH" in any case: Qt's own English; any other:
// Russian). Called again with the same language it does nothing. Needs the application object.
// True when Qt's texts are in that language now.
bool UseQtTextsOf(const std::string& language);

// The folder Qt's translations are read from.
QString QtTranslationsFolder();

// Qt's own file dialog (not the desktop's) in the wizard's language: Qt's translated buttons and
// captions, and the list's type and date columns in the wizard's words and date form, which Qt
// takes from the system's language and leaves untranslated. A folder picker starting at start,
// or a save dialog proposing proposed.
std::unique_ptr<QFileDialog> WizardFolderDialog(QWidget* parent, const QString& start);
std::unique_ptr<QFileDialog> WizardSaveDialog(QWidget* parent, const QString& title,
                                              const QString& proposed);
