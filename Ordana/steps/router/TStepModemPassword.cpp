#include "Ordana/steps/router/TStepModemPassword.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/router/PasswordFields.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

void TStepModemPassword::Execute() {
  TStepPage::Execute();
  QWidget *outer = nullptr, *inner = nullptr;
  CreatePagePanels(outer, inner);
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
  const int top = std::max(100, laNote->geometry().bottom() + 1 + 24);

  edPassword = new QLineEdit(factory);
  edPassword->setObjectName("edMODEM_PASS");
  PlaceInput(inner, edPassword, laPassword, "laMODEM_PASS", top, 27, 120);
  edPassword2 = new QLineEdit(factory);
  edPassword2->setObjectName("edMODEM_PASS2");
  PlaceInput(inner, edPassword2, laPassword2, "laMODEM_PASS2", top, 162, 120);
  laMatch = new QLabel(inner);
  laMatch->setObjectName("laMODEM_PASS_NOTE");
  laMatch->setTextFormat(Qt::PlainText);
  StyleWizardFont(laMatch);
  laMatch->setGeometry(edPassword2->geometry().right() + 25, top + 2, 150, 20);
  CreateCheckBox(inner, cbPASSWORD, "cbPASSWORD", top + 27, 27);
  cbPASSWORD->resize(350, cbPASSWORD->height());
  cbPASSWORD->setChecked(false);
  cbShow = CreateShowPasswordBox(*this, inner, top + 52, 27);
  laBadChar = CreateControlCharacterNote(*this, inner, top + 77, 27);

  for (QLineEdit* edit : {edPassword, edPassword2}) {
    InstallNavigationKeys(*this, edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
      const std::string password = edPassword->text().toStdString();
      if (TDev* device = Services().setup->CurrentDevice;
          device && !devicetext::HasControlCharacter(password))
        device->Password = password;
      Update();
    });
  }
  QObject::connect(cbPASSWORD, &QCheckBox::toggled, cbPASSWORD, [this] { Update(); });
  QObject::connect(cbShow, &QCheckBox::toggled, cbShow, [this] { Update(); });
  Update();
  edPassword->setFocus();
}

void TStepModemPassword::Update() {
  const bool twice = cbPASSWORD->isChecked();
  // Masked unless the user asks to see it, whether typed once or twice.
  SetMasked(edPassword, !PasswordsShown(cbShow));
  SetMasked(edPassword2, !PasswordsShown(cbShow));
  edPassword2->setVisible(twice);
  laPassword2->setVisible(twice);
  laMatch->setVisible(twice);
  bool next = !edPassword->text().isEmpty();
  if (twice) {
    const QString first = edPassword->text(), second = edPassword2->text();
    if (first.isEmpty() && second.isEmpty()) {
      laMatch->clear();
      next = false;
    } else if (first != second) {
      laMatch->setText(QStringLiteral("Пароли не совпадают!"));
      SetTextColour(laMatch, QColor(255, 0, 0));
      next = false;
    } else {
      laMatch->setText(QStringLiteral("OK"));
      SetTextColour(laMatch, kTextColour);
      next = true;
    }
  }
  const bool refused = HoldsControlCharacter();
  laBadChar->setVisible(refused);
  if (refused) next = false;
  if (IMainView* view = Services().view) view->SetNextButtonsEnabled(next);
}

bool TStepModemPassword::HoldsControlCharacter() const {
  return ::HoldsControlCharacter({edPassword, cbPASSWORD->isChecked() ? edPassword2 : nullptr});
}
