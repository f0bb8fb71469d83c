/*
 * Lays out the password page and keeps NEXT in step with it. Build makes a PasswordPair filled in
 * with the factory password, a box for typing the password twice, a show box and a
 * control-character note. It then routes the pair's Changed callback and that box's toggles to
 * Update. Each change stores a password without control characters in the current device before
 * Update runs. Update reads all of these controls, so it runs only once they exist.
 */
#include "Ordana/steps/router/TStepModemPassword.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

void TStepModemPassword::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const std::string ip = state.CurrentDevice ? state.CurrentDevice->IP : std::string();
  const QString factory = QString::fromStdString(state.FactoryPassword);

  laNote = new QLabel(inner);
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  StyleWizardFont(laNote);
  laNote->setText("Обнаружено устройство с IP-адресом " + QString::fromStdString(ip) + ", " +
                  "для доступа к которому требуется пароль. " + factory +
                  " - пароль по умолчанию. Введите пароль и нажмите \"Далее\".");
  // The note takes the lines its text needs above the password's caption; a longer one moves the
  // inputs down.
  const int noteWidth = inner->width() - 60;
  laNote->setGeometry(27, 10, noteWidth, laNote->heightForWidth(noteWidth));
  laNote->show();
  // The inputs start at y 100 at least, or 24 px under a note that reaches lower: a note ending at
  // 89 gives max(100, 89 + 1 + 24) = 114.
  const int top = std::max(100, laNote->geometry().bottom() + 1 + 24);

  Password = new PasswordPair(
      *this, inner,
      {"edMODEM_PASS", "laMODEM_PASS", "edMODEM_PASS2", "laMODEM_PASS2", "laMODEM_PASS_NOTE"},
      {.top = top, .left = 27, .width = 120, .confirmTop = top, .confirmLeft = 162});
  edPassword = Password->Edit;
  edPassword2 = Password->Confirmation;
  laMatch = Password->MatchLabel;
  edPassword->setText(factory);
  edPassword2->setText(factory);
  cbPASSWORD = AddCheckBox(inner, "cbPASSWORD", top + 27, 27);
  cbPASSWORD->resize(350, cbPASSWORD->height());
  cbPASSWORD->setChecked(false);
  cbShow = Password->AddShowBox(top + 52, 27);
  laBadChar = CreateControlCharacterNote(*this, inner, top + 77, 27);

  Password->Changed = [this] {
    const std::string password = edPassword->text().toStdString();
    // The device is looked up again on each change, and a refused password leaves the last
    // accepted one stored.
    if (TDev* device = Services().setup->CurrentDevice;
        device && !devicetext::HasControlCharacter(password))
      device->Password = password;
    Update();
  };
  QObject::connect(cbPASSWORD, &QCheckBox::toggled, cbPASSWORD, [this] { Update(); });
  Update();
  edPassword->setFocus();
}

void TStepModemPassword::Update() {
  const bool twice = cbPASSWORD->isChecked();
  if (twice != Password->ConfirmationShown()) Password->SetConfirmationShown(twice);
  bool next = !edPassword->text().isEmpty();
  // With the confirmation shown, only a Same comparison enables NEXT, and the non-empty test above
  // no longer counts.
  if (twice) next = Password->Compare() == PasswordPair::Agreement::Same;
  const bool refused = Password->HoldsControlCharacter();
  laBadChar->setVisible(refused);
  if (refused) next = false;
  if (IMainView* view = Services().view) view->SetNextButtonsEnabled(next);
}
