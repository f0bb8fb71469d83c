/*
 * Builds the connection-kind page from the current channel and writes the choice back to it. Build
 * reads a copy of that channel, or an empty one, and checks the radio button matching its
 * NAILED_UP text. It also fills the idle time. UpdateIdleTime enables the idle time and its
 * caption only for the on-demand choice, and runs again on each click or key on either button.
 * Apply stores "True" or "False" and the idle time text in the current channel, and does nothing
 * when there is none.
 */
#include "Ordana/steps/router/TStepMConnection.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kRadioHeight = 22;
}  // namespace

void TStepMConnection::Build(QWidget* inner) {
  const TPVC channel = manualchannel::CurrentOrEmpty(*Services().setup, Devices());
  // One line each in the wizard's font, and the idle time's caption below the second.
  rbNAILED_UP = AddRadioButton(inner, "rbNAILED_UP", 40, 27);
  rbON_DEMAND = AddRadioButton(inner, "rbON_DEMAND", 65, 27);
  for (QRadioButton* b : {rbNAILED_UP, rbON_DEMAND}) b->resize(b->width(), kRadioHeight);
  rbNAILED_UP->setAutoExclusive(false);  // neither is checked for a value that is neither
  rbON_DEMAND->setAutoExclusive(false);
  rbNAILED_UP->setChecked(devicetext::EqualNoCase(channel.NAILED_UP, "True"));
  rbON_DEMAND->setChecked(devicetext::EqualNoCase(channel.NAILED_UP, "False"));
  // Exclusivity comes back only after the initial state is set, so from now on a click on one
  // button unchecks the other.
  rbNAILED_UP->setAutoExclusive(true);
  rbON_DEMAND->setAutoExclusive(true);
  edMAX_IDLE_TIME = new QLineEdit(inner);
  edMAX_IDLE_TIME->setObjectName("edMAX_IDLE_TIME");
  edMAX_IDLE_TIME->setText(QString::fromStdString(channel.MAX_IDLE_TIME));
  laMAX_IDLE_TIME = PlaceInput(inner, edMAX_IDLE_TIME, "laMAX_IDLE_TIME", 115, 27, 100);
  // Run once here so the enabled state matches the initial check before any click.
  UpdateIdleTime();
  for (QRadioButton* b : {rbNAILED_UP, rbON_DEMAND})
    manualpages::OnClickOrKey(b, b, [this] { UpdateIdleTime(); });
}

void TStepMConnection::UpdateIdleTime() {
  const bool onDemand = rbON_DEMAND->isChecked();
  edMAX_IDLE_TIME->setEnabled(onDemand);
  laMAX_IDLE_TIME->setEnabled(onDemand);
}

void TStepMConnection::Apply(QObject*, bool&) {
  TPVC* channel = manualchannel::Current(*Services().setup, Devices());
  if (!channel) return;
  // With neither button checked this stores "False", so a channel whose value was neither "True"
  // nor "False" becomes on demand.
  channel->NAILED_UP = rbNAILED_UP->isChecked() ? "True" : "False";
  channel->MAX_IDLE_TIME = edMAX_IDLE_TIME->text().toStdString();
}
