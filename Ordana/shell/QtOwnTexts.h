#pragma once
// Qt's own texts (the file dialogs, the standard buttons) in the wizard's language. Qt speaks
// English by itself; for any other language of the wizard its Russian translations are loaded
// from the system's Qt translations folder (Debian's qt6-translations-l10n). A missing file
// leaves Qt's English and says so in the log once.

#include <string>

class QString;

// Makes Qt's own texts follow the language ("ENGLISH" in any case: Qt's own English; any other:
// Russian). Called again with the same language it does nothing. Needs the application object.
// True when Qt's texts are in that language now.
bool UseQtTextsOf(const std::string& language);

// The folder Qt's translations are read from.
QString QtTranslationsFolder();
