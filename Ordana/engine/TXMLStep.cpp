/*
 * Turns the parsed scenario XML into a table of still-encoded step records, then loads one step
 * into a TStep by its id, or by its name when the id is -1. TakeSteps walks the document by child
 * position: the root's first child holds the steps, and each step's first child is its header and
 * its second its transitions. LoadStep wraps LoadStepFromFile, which takes the current Contents
 * (possibly read on a worker thread started by ReadAhead) and finds the step. It then decodes the
 * step's values, takes the header titles and transition captions of the current language, and
 * rebuilds the step's transition list.
 */
#include "Ordana/engine/TXMLStep.h"

#include <QFile>
#include <QFileInfo>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/engine/TStep.h"

// The steps of one version of the scenario file, each value as written (in the codec form): they
// are decoded when a step loads, so a malformed value is reported for the step that holds it.
struct scenario::Steps {
  using Value = std::optional<std::string>;  // an attribute; nullopt when the element lacks it
  // A language element of a step's header.
  struct Titles {
    std::string language;
    Value master, sub, step, file;
  };
  // A language element of a transition.
  struct Caption {
    std::string language;
    Value name, note;
  };
  struct Transition {
    std::string id;
    Value order, kind, name, target;
    std::vector<Caption> captions;
  };
  struct Step {
    std::string id;
    // Set from whether the first and second child exist; LoadStepFromFile refuses a matched step
    // that lacks either.
    bool hasHeader = false, hasTransitions = false;
    std::string name;  // the header's namespace
    Value type;
    std::vector<Titles> titles;
    std::vector<Transition> transitions;
  };
  // False when the root has no first child; LoadStepFromFile then returns leaving the step as it
  // was.
  bool present = false;  // the file has a steps element
  std::vector<Step> steps;
};

namespace {

using platform::xml::XmlElement;
using Value = scenario::Steps::Value;

// The i-th child of e counted from 0, so Child(e, 1) is the second. It is a null element when e is
// null or has i children or fewer, which callers test through its bool conversion.
XmlElement Child(const XmlElement& e, std::size_t i) {
  XmlElement c = e ? e.FirstChild() : XmlElement();
  for (std::size_t n = 0; c && n < i; ++n) c = c.NextSibling();
  return c;
}

// An attribute named in the codec form.
Value Raw(const XmlElement& e, const char* plainName) {
  // The attribute's name is encoded before the look-up because the file writes names in the codec
  // form as well as values; the value itself comes back undecoded.
  return e.Attribute(EncodeText(QString::fromLatin1(plainName)).toStdString());
}

QString Decoded(const std::string& value) { return DecodeText(QString::fromStdString(value)); }

// An absent attribute decodes to an empty string, which ToId then rejects.
QString Decoded(const Value& value) { return value ? Decoded(*value) : QString(); }

int32_t ToId(const QString& text, const char* what) {
  bool ok = false;
  // Surrounding blanks are dropped, so " 12 " gives 12. An empty or non-numeric text, such as one
  // from a missing attribute, throws invalid_argument naming the text and what it should be;
  // LoadStep then puts the file name in front.
  const int32_t v = text.trimmed().toInt(&ok);
  if (!ok)
    throw std::invalid_argument(std::string("'") + text.toStdString() + "' is not a valid " + what);
  return v;
}

}  // namespace

std::shared_ptr<const scenario::Steps> scenario::TakeSteps(
    const platform::xml::XmlDocument& document) {
  auto out = std::make_shared<Steps>();
  const XmlElement steps = Child(document.Root(), 0);
  // No first child of the root: an empty table with present false.
  if (!steps) return out;
  out->present = true;
  for (const XmlElement& stepElement : steps.Children()) {
    Steps::Step& step = out->steps.emplace_back();
    // A step's id, like each language code and transition id, is carried in the element's
    // namespace URI.
    step.id = stepElement.NamespaceUri();
    const XmlElement header = Child(stepElement, 0);
    const XmlElement transitions = Child(stepElement, 1);
    step.hasHeader = static_cast<bool>(header);
    step.hasTransitions = static_cast<bool>(transitions);
    if (header) {
      step.name = header.NamespaceUri();
      step.type = Raw(header, "TYPE_STEP");
      for (const XmlElement& lang : header.Children())
        step.titles.push_back({lang.NamespaceUri(), Raw(lang, "NAME_MASTER"), Raw(lang, "NAME_MS"),
                               Raw(lang, "NAME_STEP"), Raw(lang, "FILE_NAME")});
    }
    if (!transitions) continue;
    for (const XmlElement& t : transitions.Children()) {
      Steps::Transition& item = step.transitions.emplace_back();
      // The five attributes in Transition's field order; the captions are filled by the loop that
      // follows.
      item = {t.NamespaceUri(),     Raw(t, "NUM_PP"),        Raw(t, "TYPE_TRANS"),
              Raw(t, "NAME_TRANS"), Raw(t, "ID_STEP_TRANS"), {}};
      for (const XmlElement& lang : t.Children())
        item.captions.push_back({lang.NamespaceUri(), Raw(lang, "NAME"), Raw(lang, "NOTE")});
    }
  }
  return out;
}

TXMLStep::TXMLStep(QString fileName, std::function<QString()> currentLanguage)
    : fileName_(std::move(fileName)), currentLanguage_(std::move(currentLanguage)) {}

void TXMLStep::ReadAhead() {
  // No worker is started for a missing file, so the error comes from the read in the first step
  // load instead.
  if (!QFileInfo::exists(fileName_)) return;  // the first step names the missing file
  // A read already under way is not started again.
  if (!ahead_.valid())
    ahead_ = std::async(std::launch::async, scenario::ReadContents,
                        QFile::encodeName(fileName_).toStdString());
}

std::shared_ptr<const scenario::Contents> TXMLStep::Contents() {
  if (ahead_.valid()) {
    try {
      // The result is dropped. get() waits for the worker and leaves ahead_ invalid, so a later
      // ReadAhead can start another read.
      ahead_.get();
    } catch (const std::exception&) {
      // Read again below, where the error reaches the caller.
    }
  }
  // The copy read ahead, or by the language texts, when the file did not change since.
  return scenario::ReadContents(QFile::encodeName(fileName_).toStdString());
}

uint16_t TXMLStep::TypeCode(std::string_view typeName) {
  const auto& table = StepTypeTable();
  // Linear search in table order; a name matching the first entry and a name not found both give
  // 0.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].typeName == typeName) return static_cast<uint16_t>(i);
  return 0;
}

uint8_t TXMLStep::TransTypeCode(std::string_view kind) {
  // Upper-cased first so the comparison ignores case.
  const QString k = QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())).toUpper();
  if (k == "MENU_ITEM") return kTransMenuItem;
  if (k == "RADIO_BTN") return kTransRadioButton;
  if (k == "NONE") return kTransNone;
  return kTransButton;
}

void TXMLStep::LoadStep(TStep& step) {
  // Faults of the file's content name the file, keeping their kind.
  const std::string file = fileName_.toStdString();
  // Exceptions of other kinds pass through unchanged; these two are rethrown as the same type with
  // the file name in front.
  try {
    LoadStepFromFile(step);
  } catch (const ConversionError& error) {
    throw ConversionError(file + ": " + error.what());
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(file + ": " + error.what());
  }
}

int32_t TXMLStep::FindStepId(const std::string& name) {
  const auto contents = Contents();
  const QString wanted = QString::fromStdString(name);
  for (const scenario::Steps::Step& step : contents->steps->steps) {
    // Steps without a header have no name and are skipped; the name comparison is case-sensitive
    // after decoding.
    if (!step.hasHeader || Decoded(step.name) != wanted) continue;
    bool ok = false;
    const int32_t id = Decoded(step.id).toInt(&ok);
    // A step with the wanted name whose id is not numeric is passed over, and the search goes on
    // to later steps.
    if (ok) return id;
  }
  return 0;
}

void TXMLStep::LoadStepFromFile(TStep& step) {
  // An id of -1 means look-up by name; an unknown name gives 0, which then matches only a step
  // whose id decodes to "0".
  if (step.StepId == -1) step.StepId = FindStepId(step.Name);
  const auto contents = Contents();
  const scenario::Steps& steps = *contents->steps;
  if (!steps.present) return;
  // Ids are compared as decoded text against the decimal form of StepId, so an id written "007"
  // does not match 7.
  const QString wanted = QString::number(step.StepId);
  // Language codes of titles and captions are compared upper-cased on both sides.
  const QString language = currentLanguage_().toUpper();
  for (const scenario::Steps::Step& found : steps.steps) {
    if (Decoded(found.id) != wanted) continue;
    if (!found.hasHeader || !found.hasTransitions)
      throw std::runtime_error(fileName_.toStdString() + ": step " + wanted.toStdString() +
                               " lacks its header or transitions");
    step.Name = Decoded(found.name).toStdString();
    step.TypeCode = TypeCode(Decoded(found.type).toStdString());
    // Only the first matching header language is used; when none matches, the titles and FileName
    // keep their earlier values.
    for (const scenario::Steps::Titles& titles : found.titles) {
      if (Decoded(titles.language).toUpper() != language) continue;
      step.SetMasterTitle(Decoded(titles.master));
      step.SetSubTitle(Decoded(titles.sub));
      step.SetStepTitle(Decoded(titles.step));
      step.FileName = Decoded(titles.file).toStdString();
      break;
    }
    // The list is rebuilt, so no transition of a previously loaded step survives.
    step.Trans.Items.clear();
    for (const scenario::Steps::Transition& t : found.transitions) {
      TTransList item;
      // Each of these three must be numeric. The first malformed one throws, leaving Items with
      // only the transitions before it.
      item.Id = ToId(Decoded(t.id), "transition id");
      item.NumPP = ToId(Decoded(t.order), "NUM_PP");
      item.TransType = TransTypeCode(Decoded(t.kind).toStdString());
      item.NameTrans = Decoded(t.name).toStdString();
      item.TargetId = ToId(Decoded(t.target), "target step id");
      // Unlike the titles, every matching caption element is applied, so the last one for the
      // current language wins; substituteDeviceName fills in both texts.
      for (const scenario::Steps::Caption& caption : t.captions) {
        if (Decoded(caption.language).toUpper() != language) continue;
        item.Caption = substituteDeviceName(Decoded(caption.name));
        item.Note = substituteDeviceName(Decoded(caption.note));
      }
      step.Trans.Items.push_back(std::move(item));
    }
    // Only the first step with the wanted id is loaded; when no step has it, the step keeps what
    // it had, except for a StepId resolved by name.
    return;
  }
}
