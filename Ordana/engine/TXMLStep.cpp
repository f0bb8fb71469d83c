#include "TXMLStep.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "StepTypeTable.h"
#include "TStep.h"

namespace {

struct Element {
  QString ns;
  std::vector<std::pair<QString, QString>> attributes;  // name, value as written
  std::vector<std::unique_ptr<Element>> children;

  const Element* Child(std::size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
  // The value of the attribute whose name is the encoded plain name; nullptr when absent.
  const QString* Attribute(const QString& encodedName) const {
    for (const auto& a : attributes)
      if (a.first == encodedName) return &a.second;
    return nullptr;
  }
};

std::unique_ptr<Element> Parse(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read the scenario " + fileName.toStdString());
  QXmlStreamReader xml(&file);
  std::unique_ptr<Element> root;
  std::vector<Element*> stack;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      auto e = std::make_unique<Element>();
      e->ns = xml.namespaceUri().toString();
      for (const QXmlStreamAttribute& a : xml.attributes())
        e->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
      Element* raw = e.get();
      if (stack.empty())
        root = std::move(e);
      else
        stack.back()->children.push_back(std::move(e));
      stack.push_back(raw);
    } else if (xml.isEndElement()) {
      stack.pop_back();
    }
  }
  if (xml.hasError() || !root)
    throw std::runtime_error("The scenario " + fileName.toStdString() + " is not well-formed: " +
                             xml.errorString().toStdString());
  return root;
}

// The parsed scenario, read again only when the file changes.
const Element& Scenario(const QString& fileName) {
  struct Cached {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<Element> root;
  };
  static std::map<QString, Cached> cache;
  const QFileInfo info(fileName);
  Cached& c = cache[info.absoluteFilePath()];
  if (!c.root || c.modified != info.lastModified() || c.size != info.size()) {
    c.root = Parse(fileName);
    c.modified = info.lastModified();
    c.size = info.size();
  }
  return *c.root;
}

QString Decoded(const Element& e, const char* plainName) {
  const QString* value = e.Attribute(EncodeText(QString::fromLatin1(plainName)));
  return value ? DecodeText(*value) : QString();
}

int32_t ToId(const QString& text, const char* what) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  if (!ok) throw std::invalid_argument(std::string("'") + text.toStdString() + "' is not a valid " + what);
  return v;
}

}  // namespace

TXMLStep::TXMLStep(QString fileName, std::function<QString()> currentLanguage)
    : fileName_(std::move(fileName)), currentLanguage_(std::move(currentLanguage)) {}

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
  const Element& root = Scenario(fileName_);
  const Element* steps = root.Child(0);
  if (!steps) return;
  const QString wanted = QString::number(step.StepId);
  const QString language = currentLanguage_().toUpper();
  for (const auto& stepElement : steps->children) {
    if (DecodeText(stepElement->ns) != wanted) continue;
    const Element* header = stepElement->Child(0);
    const Element* transitions = stepElement->Child(1);
    if (!header || !transitions)
      throw std::runtime_error("Step " + wanted.toStdString() + " of the scenario lacks its header or transitions");
    step.Name = DecodeText(header->ns).toStdString();
    step.TypeCode = TypeCode(Decoded(*header, "TYPE_STEP").toStdString());
    for (const auto& lang : header->children) {
      if (DecodeText(lang->ns).toUpper() != language) continue;
      step.SetMasterTitle(Decoded(*lang, "NAME_MASTER"));
      step.SetSubTitle(Decoded(*lang, "NAME_MS"));
      step.SetStepTitle(Decoded(*lang, "NAME_STEP"));
      step.FileName = Decoded(*lang, "FILE_NAME").toStdString();
      break;
    }
    step.Trans.Items.clear();
    for (const auto& t : transitions->children) {
      TTransList item;
      item.Id = ToId(DecodeText(t->ns), "transition id");
      item.NumPP = ToId(Decoded(*t, "NUM_PP"), "NUM_PP");
      item.TransType = TransTypeCode(Decoded(*t, "TYPE_TRANS").toStdString());
      item.NameTrans = Decoded(*t, "NAME_TRANS").toStdString();
      item.TargetId = ToId(Decoded(*t, "ID_STEP_TRANS"), "target step id");
      for (const auto& lang : t->children) {
        if (DecodeText(lang->ns).toUpper() != language) continue;
        item.Caption = substituteDeviceName(Decoded(*lang, "NAME"));
        item.Note = substituteDeviceName(Decoded(*lang, "NOTE"));
      }
      step.Trans.Items.push_back(std::move(item));
    }
    return;
  }
}
