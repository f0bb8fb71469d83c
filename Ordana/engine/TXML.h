#pragma once
// Base of the program's XML stores, and the text codec every store and some
// registry values use for names and values.

#include "Platform/xml/XmlDocument.h"
#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/codec/TextCodec.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using ConversionError = textcodec::ConversionError;

// An XML file that is missing, unreadable or malformed; the message names the
// file and the fault.
using XmlFileError = platform::xml::XmlError;

// "A" followed by four upper-case hexadecimal digits per UTF-16 code unit.
QString EncodeText(const QString& text);
// Throws ConversionError on a malformed text.
QString DecodeText(const QString& encoded);

class TXML {
 public:
  TXML() = default;
  virtual ~TXML() = default;
  TXML(const TXML&) = delete;
  TXML& operator=(const TXML&) = delete;

  // The store's document, for the stores that keep theirs loaded.
  platform::xml::XmlDocument Document;

  // Why the last read of the store's file failed (names the file); empty after a good read.
  const std::string& LastError() const { return lastError_; }

 protected:
  // The small settings files (the remembered SIP account, the powerline key) hold a document
  // element and children of one name, each with a few attributes; every name and value is in
  // the codec form.
  //
  // The named attributes' decoded values of every child called recordName, in file order;
  // other children are passed over. A file that is not well-formed XML, or a record whose
  // attribute is missing or not in the codec form, gives nullopt and LastError (also logged),
  // and the whole file is refused so that nothing is half read.
  std::optional<std::vector<QStringList>> ReadRecords(const std::filesystem::path& file,
                                                      const QString& recordName,
                                                      const QStringList& attributeNames);
  // A document element and one child, both called recordName, with the attributes in order;
  // written atomically and readable by the owner only, as these files hold passwords and keys.
  // Throws XmlFileError naming the file when it cannot be written.
  static void WriteRecord(const std::filesystem::path& file, const QString& recordName,
                          const std::vector<std::pair<QString, QString>>& attributes);
  // The file's secret (the password or key it holds) stays on the log's list through held while
  // the file holds it, even after the wizard state let it go. WriteRecord, with the secret put on
  // the list before the file holds it:
  static void WriteSecretRecord(const std::filesystem::path& file, const QString& recordName,
                                const std::vector<std::pair<QString, QString>>& attributes,
                                LogSecrets::Entry& held, const std::string& secret);
  // Removes the file; its secret leaves the list. Throws std::filesystem::filesystem_error when
  // the file cannot be removed, the secret then left listed.
  static void RemoveSecretFile(const std::filesystem::path& file, LogSecrets::Entry& held);

 private:
  std::string lastError_;
};
