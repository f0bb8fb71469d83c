/*
 * Serves the current language's texts from the scenario file's language section, parsed once into
 * decoded maps and cached. Load() reuses the held contents until FileMayHaveChanged bumps the
 * shared generation or a second passes, and takes a read started by ReadAhead first. Take swaps in
 * new contents and drops the cached language entry. CurrentLanguageEntry matches CurrentLanguage
 * case-insensitively and caches the match per section and language name. GetText and
 * TranslateControl report a missing key, FindText stays silent and swallows errors, GetAddedText
 * falls back to the built-in text, and each substitutes the device name.
 */
#include "Ordana/engine/TXMLLang.h"

#include <atomic>
#include <exception>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"

std::string CurrentLanguage = "RUSSIAN";
// The instance ProjectText uses; null means built-in texts only.
TXMLLang* Lang = nullptr;

namespace {

// Counts the calls of FileMayHaveChanged; starts at 1 so that a new object looks at its file.
std::atomic<uint64_t> fileGeneration{1};
// How long the texts are used without looking at the file while no step runs.
constexpr std::chrono::seconds kFileLookInterval{1};

const QString kDeviceNamePlaceholder = QStringLiteral("<%DeviceName%>");
const std::string kMissingTextKey = "ComRecNotPresent";
// Shown in place of the text of ComRecNotPresent when that text is itself missing.
const QString kMissingTextFallback = QString::fromUtf8("Нет текста для ключа");

}  // namespace

// The language section of one version of the scenario file.
struct scenario::Languages {
  std::vector<TXMLLang::Language> languages;
};

TXMLLang::TXMLLang(std::string fileName, IMessageBox* messageBox)
    : MessageBox(messageBox), fileName_(std::move(fileName)) {}

TXMLLang::~TXMLLang() = default;

void TXMLLang::ReadAhead() {
  // Starts at most one background read; Load takes it with get(), after which the future is no
  // longer valid.
  if (!ahead_.valid()) ahead_ = std::async(std::launch::async, scenario::ReadContents, fileName_);
}

// Only marks a new generation; each object reads the file again on its next Load.
void TXMLLang::FileMayHaveChanged() { fileGeneration.fetch_add(1, std::memory_order_relaxed); }

// The file is parsed again only when its size or modification time changed; it is looked at
// once per step, or after a second without steps.
const scenario::Languages& TXMLLang::Load() {
  // Read before the file is, so a change signalled during the read below is seen by the next call.
  const uint64_t generation = fileGeneration.load(std::memory_order_relaxed);
  const auto now = std::chrono::steady_clock::now();
  if (ahead_.valid()) {
    try {
      // A background read, once started, is always taken; if it failed, the file is read again
      // synchronously below.
      Take(ahead_.get());
    } catch (const std::exception&) {
      // Read again below, where the error reaches the caller.
    }
  } else if (contents_ && checkedGeneration_ == generation &&
             now - checkedAt_ < kFileLookInterval) {
    // Cache hit: same generation and looked at less than a second ago.
    return *contents_->languages;
  }
  // The copy held when the file did not change.
  Take(scenario::ReadContents(fileName_));
  checkedGeneration_ = generation;
  checkedAt_ = now;
  return *contents_->languages;
}

void TXMLLang::Take(std::shared_ptr<const scenario::Contents> contents) {
  // A section error kept with the contents is rethrown to every caller of Load, and the held
  // contents stay as they were.
  if (contents->languagesError) std::rethrow_exception(contents->languagesError);
  // Unchanged contents keep the entry cache; new ones clear it, since entry_ points into the old
  // section.
  if (contents == contents_) return;
  contents_ = std::move(contents);
  entrySection_ = nullptr;
}

std::shared_ptr<const scenario::Languages> scenario::TakeLanguages(
    const platform::xml::XmlDocument& document, const std::string& fileName) {
  auto section = std::make_shared<Languages>();
  const auto sections = document.Root().Children();
  // The language section is the document element's second child; fewer than two children refuse
  // the file.
  if (sections.size() < 2)
    throw XmlFileError(fileName +
                       ": there is no language section (the second child of the document element)");
  for (const auto& element : sections[1].Children()) {
    TXMLLang::Language language;
    try {
      // A language element's local name is its code and its namespace URI its title, both in codec
      // form.
      language.code = DecodeText(QString::fromStdString(element.LocalName()));
      language.title = DecodeText(QString::fromStdString(element.NamespaceUri()));
    } catch (const ConversionError& error) {
      throw XmlFileError(fileName + ": the language element " + element.LocalName() +
                         " has a malformed name or title: " + error.what());
    }
    language.upperCode = language.code.toUpper();
    // Decoded once here, so that a look-up neither encodes its key nor decodes its text. Only a
    // key in the form the codec writes is found, as when keys were compared encoded.
    for (const auto& attribute : element.Attributes()) {
      // Attributes with a namespace are not texts.
      if (!attribute.namespaceUri.empty()) continue;
      const QString encodedKey = QString::fromStdString(attribute.name);
      QString key;
      try {
        key = DecodeText(encodedKey);
      } catch (const ConversionError&) {
        continue;
      }
      // A key whose decoded form does not encode back to the same name is skipped.
      if (EncodeText(key) != encodedKey) continue;
      std::optional<QString> text;
      try {
        text = DecodeText(QString::fromStdString(attribute.value));
      } catch (const ConversionError&) {
      }
      // A text that fails to decode is kept as nullopt so Find treats it as missing; a later
      // duplicate key replaces an earlier one.
      language.texts.insert_or_assign(key.toStdString(), std::move(text));
    }
    section->languages.push_back(std::move(language));
  }
  return section;
}

void TXMLLang::LoadLanguages(QStringList& titles) {
  // All three lists are rebuilt in the section's order, so an index means the same language in
  // each.
  LanguageCodes.clear();
  LanguageTitles.clear();
  titles.clear();
  for (const auto& language : Load().languages) {
    LanguageCodes.append(language.code);
    LanguageTitles.append(language.title);
    titles.append(language.title);
  }
}

const TXMLLang::Language* TXMLLang::CurrentLanguageEntry() {
  const scenario::Languages& section = Load();
  // The cached answer, nullptr included, is reused while neither the section nor CurrentLanguage
  // changed.
  if (entrySection_ == &section && entryLanguage_ == CurrentLanguage) return entry_;
  // Upper-cased on both sides, so "russian" matches a code "RUSSIAN".
  const QString current = QString::fromStdString(CurrentLanguage).toUpper();
  entry_ = nullptr;
  for (const auto& language : section.languages)
    if (language.upperCode == current) {
      entry_ = &language;
      break;
    }
  entrySection_ = &section;
  entryLanguage_ = CurrentLanguage;
  return entry_;
}

bool TXMLLang::Find(const Language& language, const std::string& key, QString& text) {
  const auto found = language.texts.find(key);
  // A key present with an undecodable text counts as missing.
  if (found == language.texts.end() || !found->second) return false;
  text = *found->second;
  return true;
}

void TXMLLang::ReportMissing(const Language& language, const std::string& key) {
  QString missingText;
  // Looked up without reporting, so that a missing ComRecNotPresent cannot recurse.
  if (key == kMissingTextKey || !Find(language, kMissingTextKey, missingText))
    missingText = kMissingTextFallback;
  else
    SubstituteDeviceName(missingText);
  const QString message = "[005] " + missingText + " " + QString::fromStdString(key);
  // Shown to the user when a message box is set, otherwise only logged.
  if (MessageBox)
    MessageBox->Show(QString::fromUtf8("Сообщение"), message);
  else
    WriteLog(message);
}

void TXMLLang::GetText(const std::string& key, QString& text) {
  const Language* language = CurrentLanguageEntry();
  // No matching language leaves text unchanged and reports nothing.
  if (!language) return;
  QString found;
  if (!Find(*language, key, found)) {
    ReportMissing(*language, key);
    return;
  }
  SubstituteDeviceName(found);
  text = found;
}

bool TXMLLang::FindText(const std::string& key, QString& text) {
  try {
    const Language* language = CurrentLanguageEntry();
    QString found;
    // Any exception, a failed Load included, gives false with text left as it was.
    if (!language || !Find(*language, key, found)) return false;
    SubstituteDeviceName(found);
    text = found;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString ProjectText(const AddedText& text) {
  return Lang ? Lang->GetAddedText(text) : BuiltInText(text);
}

QString TXMLLang::GetText(const std::string& key) {
  QString text;
  GetText(key, text);
  return text;
}

QString TXMLLang::GetAddedText(const AddedText& text) {
  QString found;
  try {
    const Language* language = CurrentLanguageEntry();
    // An empty text in the file counts as missing here, so the built-in one stands in.
    if (language && Find(*language, text.key, found) && !found.isEmpty()) {
      SubstituteDeviceName(found);
      return found;
    }
  } catch (const XmlFileError& error) {
    // Only XmlFileError is logged and falls back to the built-in text.
    WriteLog(QString::fromStdString(std::string("Language text ") + text.key +
                                    " taken built in: " + error.what()));
  }
  return BuiltInText(text, CurrentLanguage);
}

void TXMLLang::TranslateControl(QObject& control) {
  const Language* language = CurrentLanguageEntry();
  if (!language) return;
  const std::string key = control.objectName().toStdString();
  QString caption;
  if (!Find(*language, key, caption)) {
    ReportMissing(*language, key);
    return;
  }
  // An empty caption or no CaptionSetter leaves the control's caption as it is.
  if (!caption.isEmpty() && CaptionSetter) CaptionSetter(control, caption);
}

void TXMLLang::SubstituteDeviceName(QString& text) const {
  // Without a current device the placeholder stays; without DeviceFacts it is replaced by an empty
  // name.
  if (!text.contains(kDeviceNamePlaceholder) || !Setup || !Setup->CurrentDevice) return;
  const std::string name =
      Setup->DeviceFacts ? Setup->DeviceFacts->OfficialName(*Setup->CurrentDevice) : std::string();
  // Only the first placeholder in the text is replaced.
  ReplaceFirst(kDeviceNamePlaceholder.toStdString(), name, text);
}

void ReplaceFirst(const std::string& pattern, const std::string& replacement, QString& text) {
  const QString from = QString::fromStdString(pattern);
  const qsizetype at = text.indexOf(from);
  // A pattern not found leaves text unchanged.
  if (at >= 0) text.replace(at, from.size(), QString::fromStdString(replacement));
}
