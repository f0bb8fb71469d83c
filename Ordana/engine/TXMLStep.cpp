#include "Ordana/engine/TXMLStep.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStep.h"

namespace {

using platform::xml::XmlElement;

// A scenario file as it was read, with the stamp it had before the read.
struct Cached {
  QDateTime modified;
  qint64 size = -1;
  std::shared_ptr<platform::xml::XmlDocument> document;
};

Cached ReadScenario(const QString& path) {
  const QFileInfo info(path);
  Cached c;
  c.modified = info.lastModified();
  c.size = info.size();
  c.document = std::make_shared<platform::xml::XmlDocument>(
      platform::xml::XmlDocument::LoadFile(QFile::encodeName(path).toStdString()));
  return c;
}

// Scenario files being read on a worker thread, by absolute path.
std::map<QString, std::future<Cached>>& ReadsAhead() {
  static std::map<QString, std::future<Cached>> reads;
  return reads;
}

// The parsed scenario, read again only when the file changes.
XmlElement ScenarioRoot(const QString& fileName) {
  static std::map<QString, Cached> cache;
  const QFileInfo info(fileName);
  if (!info.exists()) throw XmlFileError(fileName.toStdString() + ": the file is missing");
  Cached& c = cache[info.absoluteFilePath()];
  if (auto ahead = ReadsAhead().extract(info.absoluteFilePath()); !ahead.empty()) {
    try {
      c = ahead.mapped().get();
    } catch (const std::exception&) {
      // Read again below, where the error reaches the caller.
    }
  }
  if (!c.document || c.modified != info.lastModified() || c.size != info.size())
    c = ReadScenario(info.absoluteFilePath());
  return c.document->Root();
}

XmlElement Child(const XmlElement& e, std::size_t i) {
  XmlElement c = e ? e.FirstChild() : XmlElement();
  for (std::size_t n = 0; c && n < i; ++n) c = c.NextSibling();
  return c;
}

QString Namespace(const XmlElement& e) {
  return DecodeText(QString::fromStdString(e.NamespaceUri()));
}

QString Decoded(const XmlElement& e, const char* plainName) {
  const auto value = e.Attribute(EncodeText(QString::fromLatin1(plainName)).toStdString());
  return value ? DecodeText(QString::fromStdString(*value)) : QString();
}

int32_t ToId(const QString& text, const char* what) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  if (!ok)
    throw std::invalid_argument(std::string("'") + text.toStdString() + "' is not a valid " + what);
  return v;
}

}  // namespace

TXMLStep::TXMLStep(QString fileName, std::function<QString()> currentLanguage)
    : fileName_(std::move(fileName)), currentLanguage_(std::move(currentLanguage)) {}

void TXMLStep::ReadAhead() {
  const QFileInfo info(fileName_);
  if (!info.exists()) return;  // the first step names the missing file
  auto& reads = ReadsAhead();
  if (reads.count(info.absoluteFilePath()) == 0)
    reads.emplace(info.absoluteFilePath(),
                  std::async(std::launch::async, ReadScenario, info.absoluteFilePath()));
}

uint16_t TXMLStep::TypeCode(std::string_view typeName) {
  const auto& table = StepTypeTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].typeName == typeName) return static_cast<uint16_t>(i);
  return 0;
}

uint8_t TXMLStep::TransTypeCode(std::string_view kind) {
  const QString k = QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())).toUpper();
  if (k == "MENU_ITEM") return kTransMenuItem;
  if (k == "RADIO_BTN") return kTransRadioButton;
  if (k == "NONE") return kTransNone;
  return kTransButton;
}

void TXMLStep::LoadStep(TStep& step) {
  // Faults of the file's content name the file, keeping their kind.
  const std::string file = fileName_.toStdString();
  try {
    LoadStepFromFile(step);
  } catch (const ConversionError& error) {
    throw ConversionError(file + ": " + error.what());
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(file + ": " + error.what());
  }
}

int32_t TXMLStep::FindStepId(const std::string& name) {
  const XmlElement steps = Child(ScenarioRoot(fileName_), 0);
  if (!steps) return 0;
  const QString wanted = QString::fromStdString(name);
  for (const XmlElement& stepElement : steps.Children()) {
    const XmlElement header = Child(stepElement, 0);
    if (!header || Namespace(header) != wanted) continue;
    bool ok = false;
    const int32_t id = Namespace(stepElement).toInt(&ok);
    if (ok) return id;
  }
  return 0;
}

void TXMLStep::LoadStepFromFile(TStep& step) {
  if (step.StepId == -1) step.StepId = FindStepId(step.Name);
  const XmlElement steps = Child(ScenarioRoot(fileName_), 0);
  if (!steps) return;
  const QString wanted = QString::number(step.StepId);
  const QString language = currentLanguage_().toUpper();
  for (const XmlElement& stepElement : steps.Children()) {
    if (Namespace(stepElement) != wanted) continue;
    const XmlElement header = Child(stepElement, 0);
    const XmlElement transitions = Child(stepElement, 1);
    if (!header || !transitions)
      throw std::runtime_error(fileName_.toStdString() + ": step " + wanted.toStdString() +
                               " lacks its header or transitions");
    step.Name = Namespace(header).toStdString();
    step.TypeCode = TypeCode(Decoded(header, "TYPE_STEP").toStdString());
    for (const XmlElement& lang : header.Children()) {
      if (Namespace(lang).toUpper() != language) continue;
      step.SetMasterTitle(Decoded(lang, "NAME_MASTER"));
      step.SetSubTitle(Decoded(lang, "NAME_MS"));
      step.SetStepTitle(Decoded(lang, "NAME_STEP"));
      step.FileName = Decoded(lang, "FILE_NAME").toStdString();
      break;
    }
    step.Trans.Items.clear();
    for (const XmlElement& t : transitions.Children()) {
      TTransList item;
      item.Id = ToId(Namespace(t), "transition id");
      item.NumPP = ToId(Decoded(t, "NUM_PP"), "NUM_PP");
      item.TransType = TransTypeCode(Decoded(t, "TYPE_TRANS").toStdString());
      item.NameTrans = Decoded(t, "NAME_TRANS").toStdString();
      item.TargetId = ToId(Decoded(t, "ID_STEP_TRANS"), "target step id");
      for (const XmlElement& lang : t.Children()) {
        if (Namespace(lang).toUpper() != language) continue;
        item.Caption = substituteDeviceName(Decoded(lang, "NAME"));
        item.Note = substituteDeviceName(Decoded(lang, "NOTE"));
      }
      step.Trans.Items.push_back(std::move(item));
    }
    return;
  }
}
