/*
 * Shows the current channel's NAT mode in a list of three fixed entries and writes the chosen
 * entry back to that channel. Nothing changes when there is no current channel, and ChosenOr falls
 * back to the stored mode.
 */
#include "Ordana/steps/router/TStepMNAT.h"

#include <QComboBox>
#include <QLabel>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

void TStepMNAT::Build(QWidget* inner) {
  const TPVC channel = manualchannel::CurrentOrEmpty(*Services().setup, Devices());
  cbNAT = manualpages::NewList(inner, "cbNAT", {"None", "SUA Only", "Full Feature"});
  manualpages::SelectEntry(*cbNAT, QString::fromStdString(channel.NAT));
  laNAT = PlaceInput(inner, cbNAT, "laNAT", 40, 27, 120);
  cbNAT->setFocus();
}

void TStepMNAT::Apply(QObject*, bool&) {
  if (TPVC* channel = manualchannel::Current(*Services().setup, Devices()))
    channel->NAT = manualpages::ChosenOr(*cbNAT, channel->NAT);
}
