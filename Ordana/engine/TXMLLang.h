#pragma once
// The language texts of the scenario file: the list of languages, the text of
// a key in the current language, and the caption of a control named after its key.

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ScenarioContents.h"
#include "Ordana/engine/TXML.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class IMessageBox;

// The code of the language in use, compared without regard to case.
extern std::string CurrentLanguage;

class TXMLLang : public TXML {
 public:
  // fileName: the scenario file, "steps.xml" of the working folder unless given.
  // messageBox shows the missing-text message; without one it goes to the log.
  explicit TXMLLang(std::string fileName = "steps.xml", IMessageBox* messageBox = nullptr);
  ~TXMLLang() override;

  // Codes and titles of the languages, in file order; filled only by LoadLanguages.
  QStringList LanguageCodes;
  QStringList LanguageTitles;

  void LoadLanguages(QStringList& titles);

  // The file is looked at again (and read again when its size or time changed) at the first
  // look-up after this call, which every step makes, or when a second has passed since it was
  // last looked at; look-ups in between use the texts as they were.
  static void FileMayHaveChanged();

  // Starts reading the file on a worker thread, for a caller that waits on something else
  // first; the next text or language look-up takes the result, or reads the file itself when
  // it changed since or could not be read.
  void ReadAhead();

  // The text of Key in the current language with the device name put in. A key
  // missing there (or a text that cannot be decoded) shows "[005] " + the text
  // of ComRecNotPresent + " " + Key and leaves Text as it was; no matching
  // language leaves Text as it was and shows nothing. A missing, unreadable or
  // malformed scenario file raises XmlFileError.
  void GetText(const std::string& key, QString& text);
  QString GetText(const std::string& key);
  // The same without a message: false when the key is missing (or no language matches) and
  // Text is left as it was.
  bool FindText(const std::string& key, QString& text);

  // A text of the wizard's own beyond the scenario's keys: the file's text of its key in the
  // current language when there is one, else the built-in text of that language. Never shows
  // the missing-text message, and a missing or unreadable scenario file gives the built-in text.
  QString GetAddedText(const AddedText& text);

  // Sets the caption of Control (through CaptionSetter) to the text whose key is
  // its object name; an empty text keeps the caption it has.
  void TranslateControl(QObject& control);
  // Installed by the shell: puts a caption on a control of the kind it knows.
  std::function<void(QObject& control, const QString& caption)> CaptionSetter;

  // Replaces the first "<%DeviceName%>" by the official name of the current device's model.
  void SubstituteDeviceName(QString& text) const;

  IMessageBox* MessageBox;

  // The texts of one language of the file.
  struct Language {
    QString code, title;
    QString upperCode;  // the code upper-cased, as the current language is compared
    // Decoded key (UTF-8) -> decoded text; nullopt for a text that cannot be decoded.
    std::unordered_map<std::string, std::optional<QString>> texts;
  };

 private:
  const scenario::Languages& Load();
  // Takes the texts of a read of the file; throws the read's fault of the language section.
  void Take(std::shared_ptr<const scenario::Contents> contents);
  // The first language whose code is the current language; null when none is.
  const Language* CurrentLanguageEntry();
  // The decoded text of a key of that language; false when the key is missing
  // or its text malformed.
  static bool Find(const Language& language, const std::string& key, QString& text);
  void ReportMissing(const Language& language, const std::string& key);

  std::string fileName_;
  // The file's contents, shared with the step reader.
  std::shared_ptr<const scenario::Contents> contents_;
  // The entry of the current language in contents_, while neither changes.
  std::string entryLanguage_;
  const scenario::Languages* entrySection_ = nullptr;
  const Language* entry_ = nullptr;
  uint64_t checkedGeneration_ = 0;                   // of FileMayHaveChanged, at the last look
  std::chrono::steady_clock::time_point checkedAt_;  // when the file was last looked at
  std::future<std::shared_ptr<const scenario::Contents>> ahead_;
};

// Replaces the first occurrence of Pattern in Text by Replacement.
void ReplaceFirst(const std::string& pattern, const std::string& replacement, QString& text);

// The language texts of the running program (none until the main window creates them).
extern TXMLLang* Lang;

// A text of the wizard's own (AddedTexts.h) for code that has no step services: the scenario's
// text when it has one, else the built-in one. Never shows the missing-text message.
QString ProjectText(const AddedText& text);
