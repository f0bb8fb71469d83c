/*
 * Reads and writes the small XML settings files whose names and values are in the codec form,
 * converting between QString's UTF-16 and the codec's char16_t text.
 */
#include "Ordana/engine/TXML.h"

#include "Ordana/engine/WriteLog.h"

QString EncodeText(const QString& text) {
  const std::u16string encoded = textcodec::Encode(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
  return QString::fromStdU16String(encoded);
}

QString DecodeText(const QString& encoded) {
  return QString::fromStdU16String(textcodec::Decode(
      std::u16string_view(reinterpret_cast<const char16_t*>(encoded.utf16()), encoded.size())));
}

std::optional<std::vector<QStringList>> TXML::ReadRecords(const std::filesystem::path& file,
                                                          const QString& recordName,
                                                          const QStringList& attributeNames) {
  // Cleared first so that a good read leaves LastError empty.
  lastError_.clear();
  std::vector<QStringList> records;
  try {
    // The file is loaded into the Document member, which is reset after the loop on both the good
    // and the failing path.
    Document = platform::xml::XmlDocument::LoadFile(file);
    for (const auto& child : Document.Root().Children()) {
      QString name;
      try {
        name = DecodeText(QString::fromStdString(child.LocalName()));
      } catch (const ConversionError&) {
        continue;  // a name outside the codec names no record
      }
      if (name != recordName) continue;
      QStringList values;
      for (const QString& attribute : attributeNames) {
        const auto value = child.Attribute(EncodeText(attribute).toStdString());
        // A missing attribute throws, so the whole file is refused rather than one record skipped.
        if (!value)
          throw XmlFileError(file.string() + ": a record has no " + attribute.toStdString());
        try {
          values.append(DecodeText(QString::fromStdString(*value)));
        } catch (const ConversionError& e) {
          throw XmlFileError(file.string() + ": the " + attribute.toStdString() +
                             " of a record is damaged: " + e.what());
        }
      }
      records.push_back(std::move(values));
    }
  } catch (const XmlFileError& e) {
    lastError_ = e.what();
  }
  Document = platform::xml::XmlDocument();
  if (!lastError_.empty()) {
    WriteLog(QString::fromStdString(lastError_));
    return std::nullopt;
  }
  return records;
}

void TXML::WriteRecord(const std::filesystem::path& file, const QString& recordName,
                       const std::vector<std::pair<QString, QString>>& attributes) {
  platform::xml::XmlDocument document;
  const std::string name = EncodeText(recordName).toStdString();
  // The root and its only child both carry the encoded recordName.
  platform::xml::XmlElement record = document.CreateRoot(name).AddChild(name);
  for (const auto& [attribute, value] : attributes)
    record.SetAttribute(EncodeText(attribute).toStdString(), EncodeText(value).toStdString());
  // 0600 gives read and write to the owner only.
  document.SaveToFile(file, 0600);
}

void TXML::WriteSecretRecord(const std::filesystem::path& file, const QString& recordName,
                             const std::vector<std::pair<QString, QString>>& attributes,
                             LogSecrets::Entry& held, const std::string& secret) {
  // The secret is listed before the file is written, and stays listed if WriteRecord throws.
  held.Set({secret});
  WriteRecord(file, recordName, attributes);
}

void TXML::RemoveSecretFile(const std::filesystem::path& file, LogSecrets::Entry& held) {
  std::filesystem::remove(file);
  // Runs only after remove returns, so a remove that throws leaves the secret listed; a file
  // already gone still unlists it.
  held.Set({});
}
