/*
 * Builds the two DMZ radio buttons from state.Dmz and gives focus to the checked one. Apply stores
 * whether the on button is checked.
 */
#include "Ordana/steps/wancheck/TStepDMZ.h"

#include <QRadioButton>

#include "Ordana/engine/TSetup.h"

namespace {
// Each choice takes two lines: its text says what the DMZ opens.
constexpr int kLeft = 27, kTop = 40, kRow = 56, kWidth = 440, kHeight = 44;
}  // namespace

void TStepDMZ::Build(QWidget* inner) {
  const bool on = Services().setup->Dmz;
  rbDMZ_OFF = AddRadioButton(inner, "rbDMZ_OFF", kTop, kLeft);
  // The on button sits one row, 56 px, below the off button.
  rbDMZ_ON = AddRadioButton(inner, "rbDMZ_ON", kTop + kRow, kLeft);
  for (QRadioButton* radio : {rbDMZ_OFF, rbDMZ_ON}) radio->resize(kWidth, kHeight);
  rbDMZ_OFF->setChecked(!on);
  rbDMZ_ON->setChecked(on);
  (on ? rbDMZ_ON : rbDMZ_OFF)->setFocus();
}

// The choice is stored on any button, and moving on is never blocked.
void TStepDMZ::Apply(QObject*, bool&) { Services().setup->Dmz = rbDMZ_ON->isChecked(); }
