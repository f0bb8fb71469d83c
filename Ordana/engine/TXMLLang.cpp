#include "Ordana/engine/TXMLLang.h"

#include <exception>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"

#include <filesystem>

std::string CurrentLanguage = "RUSSIAN";
TXMLLang* Lang = nullptr;

namespace {

const QString kDeviceNamePlaceholder = QStringLiteral("<%DeviceName%>");
const std::string kMissingTextKey = "ComRecNotPresent";
// Shown in place of the text of ComRecNotPresent when that text is itself missing.
const QString kMissingTextFallback = QString::fromUtf8("Нет текста для ключа");

}  // namespace

// The language section of one version of the scenario file.
struct TXMLLang::Section {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  std::vector<Language> languages;
};

TXMLLang::TXMLLang(std::string fileName, IMessageBox* messageBox)
    : MessageBox(messageBox), fileName_(std::move(fileName)) {}

TXMLLang::~TXMLLang() = default;

void TXMLLang::ReadAhead() {
  if (!ahead_.valid()) ahead_ = std::async(std::launch::async, Parse, fileName_);
}

// The file is parsed again only when its size or modification time changed.
const TXMLLang::Section& TXMLLang::Load() {
  if (ahead_.valid()) {
    try {
      section_ = ahead_.get();
    } catch (const std::exception&) {
      // Read again below, where the error reaches the caller.
    }
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName_, error);
  const auto modified = error ? std::filesystem::file_time_type()
                              : std::filesystem::last_write_time(fileName_, error);
  if (error) throw XmlFileError(fileName_ + ": the file is missing");
  if (section_ && section_->size == size && section_->modified == modified) return *section_;
  section_ = Parse(fileName_);
  return *section_;
}

std::shared_ptr<const TXMLLang::Section> TXMLLang::Parse(const std::string& fileName) {
  auto section = std::make_shared<Section>();
  // Stamped before the read: a file changed meanwhile is read again by the next Load().
  std::error_code error;
  section->size = std::filesystem::file_size(fileName, error);
  if (!error) section->modified = std::filesystem::last_write_time(fileName, error);
  if (error) throw XmlFileError(fileName + ": the file is missing");
  const platform::xml::XmlDocument document = platform::xml::XmlDocument::LoadFile(fileName);
  const auto sections = document.Root().Children();
  if (sections.size() < 2)
    throw XmlFileError(fileName +
                       ": there is no language section (the second child of the document element)");
  for (const auto& element : sections[1].Children()) {
    Language language;
    try {
      language.code = DecodeText(QString::fromStdString(element.LocalName()));
      language.title = DecodeText(QString::fromStdString(element.NamespaceUri()));
    } catch (const ConversionError& error) {
      throw XmlFileError(fileName + ": the language element " + element.LocalName() +
                         " has a malformed name or title: " + error.what());
    }
    for (const auto& attribute : element.Attributes())
      if (attribute.namespaceUri.empty())
        language.texts.insert(QString::fromStdString(attribute.name),
                              QString::fromStdString(attribute.value));
    section->languages.push_back(std::move(language));
  }
  return section;
}

void TXMLLang::LoadLanguages(QStringList& titles) {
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
  const QString current = QString::fromStdString(CurrentLanguage).toUpper();
  for (const auto& language : Load().languages)
    if (language.code.toUpper() == current) return &language;
  return nullptr;
}

bool TXMLLang::Find(const Language& language, const std::string& key, QString& text) {
  const auto found = language.texts.constFind(EncodeText(QString::fromStdString(key)));
  if (found == language.texts.constEnd()) return false;
  try {
    text = DecodeText(*found);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

void TXMLLang::ReportMissing(const Language& language, const std::string& key) {
  QString missingText;
  // Looked up without reporting, so that a missing ComRecNotPresent cannot recurse.
  if (key == kMissingTextKey || !Find(language, kMissingTextKey, missingText))
    missingText = kMissingTextFallback;
  else
    SubstituteDeviceName(missingText);
  const QString message = "[005] " + missingText + " " + QString::fromStdString(key);
  if (MessageBox)
    MessageBox->Show(QString::fromUtf8("Сообщение"), message);
  else
    WriteLog(message);
}

void TXMLLang::GetText(const std::string& key, QString& text) {
  const Language* language = CurrentLanguageEntry();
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
    if (language && Find(*language, text.key, found) && !found.isEmpty()) {
      SubstituteDeviceName(found);
      return found;
    }
  } catch (const XmlFileError& error) {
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
  if (!caption.isEmpty() && CaptionSetter) CaptionSetter(control, caption);
}

void TXMLLang::SubstituteDeviceName(QString& text) const {
  if (!text.contains(kDeviceNamePlaceholder) || !Setup || !Setup->CurrentDevice) return;
  const std::string name =
      Setup->DeviceFacts ? Setup->DeviceFacts->OfficialName(*Setup->CurrentDevice) : std::string();
  ReplaceFirst(kDeviceNamePlaceholder.toStdString(), name, text);
}

void ReplaceFirst(const std::string& pattern, const std::string& replacement, QString& text) {
  const QString from = QString::fromStdString(pattern);
  const qsizetype at = text.indexOf(from);
  if (at >= 0) text.replace(at, from.size(), QString::fromStdString(replacement));
}
