/*
 * Shows two radio buttons and checks and focuses the one that matches the setup's AnnexB flag,
 * with the AnnexAB text in the note. Apply stores whether B is checked and hides both buttons.
 */
#include "Ordana/steps/adsl/TStepAnnex.h"

#include <QRadioButton>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {

constexpr int kTop = 40, kLeft = 27, kRowGap = 40;

}  // namespace

void TStepAnnex::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  rbAnnexA = AddRadioButton(inner, "rbAnnexA", kTop, kLeft);
  rbAnnexB = AddRadioButton(inner, "rbAnnexB", kTop + kRowGap, kLeft);
  (state.AnnexB ? rbAnnexB : rbAnnexA)->setChecked(true);
  CreateNotePanel(inner, 10, kTop + 2 * kRowGap + 20, 453, 80, kTextColour);
  ShowNote(Services().languageText("AnnexAB"));
  (state.AnnexB ? rbAnnexB : rbAnnexA)->setFocus();
}

void TStepAnnex::Apply(QObject*, bool&) {
  Services().setup->AnnexB = rbAnnexB->isChecked();
  rbAnnexA->hide();
  rbAnnexB->hide();
}
