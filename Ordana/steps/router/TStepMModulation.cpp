/*
 * Builds the modulation page from the model database's modulations and stores the choice in the
 * set-up, together with the annex on models offering both. Refill rebuilds the list on each annex
 * click, leaving out three Annex M and RE-ADSL2 entries under Annex B. It then reselects the
 * modulation stored in the set-up, not the one just picked.
 */
#include "Ordana/steps/router/TStepMModulation.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "Ordana/steps/shared/ManualPages.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {

// The model database's modulations.
QStringList Modulations(const DeviceContext& devices) {
  std::vector<std::string> list;
  devices.Models().GetModulations(list);
  QStringList entries;
  for (const std::string& m : list) entries << QString::fromStdString(m);
  return entries;
}

}  // namespace

void TStepMModulation::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  cbMODULATION = manualpages::NewList(inner, "cbMODULATION", Modulations(Devices()));
  manualpages::SelectEntry(*cbMODULATION, QString::fromStdString(state.Modulation));
  // When the stored modulation is not in the list the first entry is chosen; an empty list leaves
  // nothing chosen.
  if (cbMODULATION->currentIndex() < 0 && cbMODULATION->count() > 0)
    cbMODULATION->setCurrentIndex(0);
  laMODULATION = PlaceInput(inner, cbMODULATION, "laMODULATION", 40, 27, 120);
  const TDevice model = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();
  // The annex buttons exist only when the model has both annexes; otherwise rbAnnexA stays null,
  // which Apply tests, and Refill is never connected.
  if (model.ANNEX_A && model.ANNEX_B) {
    rbAnnexA = AddRadioButton(inner, "rbAnnexA", 90, 27);
    rbAnnexB = AddRadioButton(inner, "rbAnnexB", 120, 27);
    (state.AnnexB ? rbAnnexB : rbAnnexA)->setChecked(true);
    for (QRadioButton* b : {rbAnnexA, rbAnnexB})
      manualpages::OnClickOrKey(b, b, [this] { Refill(); });
  }
  // This note panel is in the text colour and holds a fixed explanation rather than an error.
  CreateNotePanel(inner, 10, 160, 453, 55, kTextColour);
  ShowNote(Services().languageText("Modulation"));
  cbMODULATION->setFocus();
}

void TStepMModulation::Refill() {
  QStringList entries = Modulations(Devices());
  if (rbAnnexB->isChecked())
    for (const char* annexM : {"adsl2_annexm", "adsl2p_annexm", "readsl2"})
      entries.removeOne(annexM);
  cbMODULATION->clear();
  cbMODULATION->addItems(entries);
  // The selection returns to the modulation stored in the set-up, since Apply has not run yet.
  manualpages::SelectEntry(*cbMODULATION, QString::fromStdString(Services().setup->Modulation));
}

void TStepMModulation::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  // The stored modulation is ChosenOr's fallback when the list has no choice.
  state.Modulation = manualpages::ChosenOr(*cbMODULATION, state.Modulation);
  if (rbAnnexA) {
    state.AnnexB = rbAnnexB->isChecked();
    rbAnnexA->hide();
    rbAnnexB->hide();
  }
}
