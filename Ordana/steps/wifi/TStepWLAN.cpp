/*
 * Builds the switch-off page: the box starts from WlanOff, every toggle writes WlanOff back and
 * refreshes NEXT, and a plain-text note below explains the choice.
 */
#include "Ordana/steps/wifi/TStepWLAN.h"

#include <QCheckBox>
#include <QLabel>

#include "Ordana/shell/WizardLook.h"
#include "Ordana/engine/TSetup.h"

void TStepWLAN::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  cbWLAN = AddCheckBox(inner, "cbWLAN", 30, 27);
  cbWLAN->resize(400, 30);
  cbWLAN->setChecked(state.WlanOff);
  // NEXT switches the radio off at once: it goes on only while the box says so.
  QObject::connect(cbWLAN, &QCheckBox::toggled, cbWLAN, [this](bool checked) {
    Services().setup->WlanOff = checked;
    UpdateNextButton();
  });
  laNote = new QLabel(inner);
  // Plain text keeps the language string from being read as markup.
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  laNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  laNote->setGeometry(10, 80, 453, 120);
  StyleWizardFont(laNote);
  laNote->setText(Services().languageText("SetWLANOff"));
  laNote->show();
  cbWLAN->setFocus();
}

// NEXT is disabled when the box is missing or unticked.
void TStepWLAN::UpdateNextButton() { EnableNextButton(cbWLAN && cbWLAN->isChecked()); }
