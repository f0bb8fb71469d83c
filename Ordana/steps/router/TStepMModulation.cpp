#include "Ordana/steps/router/TStepMModulation.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "Ordana/steps/router/ManualPages.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {

QStringList Modulations() {
  std::vector<std::string> list;
  if (XMLDevice)
    XMLDevice->GetModulations(list);
  else
    list.push_back("multimode");
  QStringList entries;
  for (const std::string& m : list) entries << QString::fromStdString(m);
  return entries;
}

}  // namespace

void TStepMModulation::Execute() {
  TStepPage::Execute();
  QWidget *outer = nullptr, *inner = nullptr;
  CreatePagePanels(outer, inner);
  const TSetup& state = *Services().setup;
  cbMODULATION = manualpages::NewList(inner, "cbMODULATION", Modulations());
  manualpages::SelectEntry(*cbMODULATION, QString::fromStdString(state.Modulation));
  if (cbMODULATION->currentIndex() < 0 && cbMODULATION->count() > 0)
    cbMODULATION->setCurrentIndex(0);
  PlaceInput(inner, cbMODULATION, laMODULATION, "laMODULATION", 40, 27, 120);
  const TDevice model = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();
  if (model.ANNEX_A && model.ANNEX_B) {
    CreateRadioButton(inner, rbAnnexA, "rbAnnexA", 90, 27);
    CreateRadioButton(inner, rbAnnexB, "rbAnnexB", 120, 27);
    (state.AnnexB ? rbAnnexB : rbAnnexA)->setChecked(true);
    for (QRadioButton* b : {rbAnnexA, rbAnnexB})
      manualpages::OnClickOrKey(b, b, [this] { Refill(); });
  }
  CreateNotePanel(inner, 10, 160, 453, 55, kTextColour);
  ShowNote(Services().languageText("Modulation"));
  cbMODULATION->setFocus();
}

void TStepMModulation::Refill() {
  QStringList entries = Modulations();
  if (rbAnnexB->isChecked())
    for (const char* annexM : {"adsl2_annexm", "adsl2p_annexm", "readsl2"})
      entries.removeOne(annexM);
  cbMODULATION->clear();
  cbMODULATION->addItems(entries);
  manualpages::SelectEntry(*cbMODULATION, QString::fromStdString(Services().setup->Modulation));
}

void TStepMModulation::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  state.Modulation = manualpages::ChosenOr(*cbMODULATION, state.Modulation);
  if (rbAnnexA) {
    state.AnnexB = rbAnnexB->isChecked();
    rbAnnexA->hide();
    rbAnnexB->hide();
  }
}
