/*
 * Builds the tone/pulse page after asking the gateway, over its console, for its dialling type, so
 * the radio buttons start on what the gateway reports. DialType 1 means pulse and 2 means tone;
 * any other value leaves both unchecked. Each toggle re-evaluates NEXT. Apply writes back only the
 * checked choice, so with neither checked the plan keeps the type reported by the device.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_MODE.h"

#include <QLabel>
#include <QRadioButton>
#include <optional>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

namespace {

// kDialTypeTimeOutMs is how long the dialling-type query waits for its reply.
constexpr int kLeft = 27, kRadioWidth = 500, kDialTypeTimeOutMs = 5000;

// Plain text, so markup in the language text shows literally; the label wraps across the page less
// both margins.
QLabel* NoteLabel(QWidget* inner, const QString& text, int top, int height) {
  auto* label = new QLabel(text, inner);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StyleWizardFont(label);
  label->setGeometry(kLeft, top, inner->width() - 2 * kLeft, height);
  label->show();
  return label;
}

}  // namespace

uint8_t TVOG_SIP_DIAL_MODE::AskDevice(uint8_t current) {
  const TDev* device = Services().setup->CurrentDevice;
  // With no current device, no console is opened and the current type stays.
  if (!device) return current;
  const auto log = [this](const std::string& line) { Services().writeLog(line); };
  std::optional<GatewayConsole> gateway;
  try {
    // A model command that cannot be resolved throws CommandValueError, which is logged; the
    // current type is kept.
    gateway = GatewayConsoleOf(*device, Devices().ModelCommand("EXIT", "EXIT").value_or(""),
                               *Services().waits);
  } catch (const CommandValueError& e) {
    log(std::string("The dialling type is not asked: ") + e.what());
    return current;
  }
  gateway->policy.logConnection = true;
  const ConsoleSessions sessions(Devices(), *Services().waits, log,
                                 [this] { return StopRequested(Services()); });
  KestrumConsole console = sessions.OpenKestrum(gateway->device, gateway->policy);
  // If the console does not open, the current type is kept.
  if (!console) return current;
  std::string reply;
  console.Send(dialpages::kDialTypeQuery, kDialTypeTimeOutMs, reply);
  log(reply);
  // A reply that names no type falls back to current.
  return dialpages::DialTypeOfReply(reply, current);
}

void TVOG_SIP_DIAL_MODE::Build(QWidget* inner) {
  HideProviderLogo(Host());
  TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  // The device is asked on every build, and its answer replaces the plan's type before any choice
  // is shown.
  plan.DialType = AskDevice(plan.DialType);

  NoteLabel(inner, Services().languageText("VOGSIP_TONE_NOTE"), 10, 60);
  rbVOGSIP_TONE = AddRadioButton(inner, "rbVOGSIP_TONE", 75, kLeft);
  rbVOGSIP_PULSE = AddRadioButton(inner, "rbVOGSIP_PULSE", 110, kLeft);
  for (QRadioButton* radio : {rbVOGSIP_TONE, rbVOGSIP_PULSE})
    radio->resize(std::min(kRadioWidth, inner->width() - kLeft - 2), radio->height());
  NoteLabel(inner, Services().languageText("VOGSIP_PULSE_NOTE"), 150, 100);

  if (plan.DialType == 1) rbVOGSIP_PULSE->setChecked(true);
  if (plan.DialType == 2) rbVOGSIP_TONE->setChecked(true);
  for (QRadioButton* radio : {rbVOGSIP_TONE, rbVOGSIP_PULSE})
    QObject::connect(radio, &QRadioButton::toggled, radio, [this] {
      if (IMainView* view = Services().view)
        view->SetNextButtonsEnabled(rbVOGSIP_TONE->isChecked() || rbVOGSIP_PULSE->isChecked());
    });
}

void TVOG_SIP_DIAL_MODE::Apply(QObject*, bool&) {
  TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  // If neither button is checked, plan.DialType is left unchanged.
  if (rbVOGSIP_PULSE->isChecked()) plan.DialType = 1;
  if (rbVOGSIP_TONE->isChecked()) plan.DialType = 2;
}
