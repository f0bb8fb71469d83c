/*
 * Gives every wizard step its shared behaviour, working through the StepServices it holds. Execute
 * loads the step's record from the scenario, logs the step name and, in service mode, shows its
 * transitions. The title setters build texts from placeholders, the wizard version and the
 * device's official name, and send them to the view. Each service is checked before use, except
 * Devices, which throws.
 */
#include "Ordana/engine/TStep.h"

#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/IScenarioReader.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/WizardVersion.h"

namespace {

// The title line's word before the wizard's version, and the set-up of a model, in the language
// in use.
QString VersionWord() { return ProjectText(addedtexts::kTitleVersion); }
QString SetupWord() { return ProjectText(addedtexts::kTitleSetup); }

// Replaces the first "[KEY]" of text by value(KEY); later placeholders stay as written.
QString ReplaceFirstPlaceholder(const QString& text,
                                const std::function<QString(const QString&)>& value) {
  // A "[" with no "]" gives an empty key and an empty tail. For example, "Set up [DeviceName] now"
  // becomes "Set up " + value("DeviceName") + " now".
  const int open = text.indexOf('[');
  if (open < 0) return text;
  const int close = text.indexOf(']');
  const QString head = text.left(open);
  const QString key = close > open ? text.mid(open + 1, close - open - 1) : QString();
  const QString tail = close >= 0 ? text.mid(close + 1) : QString();
  return head + value(key) + tail;
}

}  // namespace

TStep::TStep(StepServices& services, int32_t stepId) : StepId(stepId), svc_(services) {}

TStep::~TStep() = default;

void TStep::Execute() {
  if (svc_.scenario) svc_.scenario->LoadStep(*this);
  const std::string line = "Step:  " + Name;
  // A step that runs again straight after itself is logged only once, because the line is compared
  // with the last one logged.
  if (line != svc_.lastLoggedStep) svc_.writeLog(line);
  svc_.lastLoggedStep = line;
  if (svc_.setup && svc_.setup->ServiceMode && svc_.view) svc_.view->ShowTransitions(*this);
}

QString TStep::VersionTitle() { return VersionWord() + QString::fromLatin1(kWizardVersionText); }

int32_t TStep::FindTransition(std::string_view name) const { return Trans.Target(name); }

bool TStep::HasTransition(std::string_view name) const {
  for (const TTransList& t : Trans.Items)
    if (t.NameTrans == name) return true;
  return false;
}

void TStep::SetMasterTitle(const QString& text) {
  QString result = text;
  const QString versionTag = QStringLiteral("[LX_VER]");
  const QString version = QString::fromLatin1(kWizardVersionText);
  if (result.contains(versionTag)) {
    // The tag is removed wherever it was, and the version is appended at the end. For example,
    // "Wizard [LX_VER] x" becomes "Wizard  x" followed by the version.
    result.remove(result.indexOf(versionTag), versionTag.size());
    if (result.isEmpty()) result = VersionWord();
    result += version;
  } else if (const auto deviceName = svc_.deviceOfficialName2()) {
    if (!deviceName->isEmpty())
      result = (text.isEmpty() ? SetupWord() : text) + " " + *deviceName;
    else
      result = VersionWord() + version;
  }
  if (!svc_.view) return;
  svc_.view->SetTitleLine(TitleLine::MasterName, result);
  // The window title is the product text alone when the master name is empty. Otherwise a dash
  // follows it, presumably to introduce the master name.
  svc_.view->SetTitleLine(TitleLine::Title, result.isEmpty() ? QStringLiteral("Orvek Routelynx")
                                                             : QStringLiteral("Orvek Routelynx -"));
}

void TStep::SetSubTitle(const QString& text) {
  const QString result = ReplaceFirstPlaceholder(text, [this](const QString& key) {
    // Only a DeviceName placeholder gets a value here. Any other key in the subtitle is replaced
    // by nothing.
    return key == QLatin1String("DeviceName") ? svc_.titleValue(key, true) : QString();
  });
  if (svc_.view) svc_.view->SetTitleLine(TitleLine::MSName, result);
}

void TStep::SetStepTitle(const QString& text) {
  const QString result = ReplaceFirstPlaceholder(
      text, [this](const QString& key) { return svc_.titleValue(key, false); });
  if (svc_.view) svc_.view->SetTitleLine(TitleLine::StepName, result);
}

void TStep::RunStep(int32_t stepId) {
  if (svc_.factory) svc_.factory->RunStep(stepId);
}

DeviceContext& TStep::Devices() const {
  if (!svc_.device) throw std::runtime_error("the device layer is not set up");
  return *svc_.device;
}
