#include "Ordana/steps/router/TStepLoginPassword.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/shell/PasswordPair.h"
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kRed(255, 0, 0);
}  // namespace

bool TStepLoginPassword::ConsoleSafe(const QString& value) {
  const std::string text = value.toStdString();
  return text.find('$') == std::string::npos && !devicetext::HasControlCharacter(text);
}

void TStepLoginPassword::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  if (Host().ProviderLogo()) Host().ProviderLogo()->hide();
  auto* note = new QLabel(inner);
  // Above the login caption, which the wizard's font makes taller than the original one.
  note->setGeometry(27, 34, inner->width() - 60, 16);
  note->setText(Services().languageText("LoginPasswordNote"));
  SetTextColour(note, kTextColour);
  note->show();

  LoginEdit = new QLineEdit(inner);
  LoginEdit->setObjectName("edLOGIN");
  LoginCaption = PlaceInput(inner, LoginEdit, "laLOGIN", 80, 27, 250);
  QObject::connect(LoginEdit, &QLineEdit::textChanged, LoginEdit, [this] { LoginChanged(); });
  const int passwordTop = LoginEdit->y() + 50;

  Password = new PasswordPair(
      *this, inner,
      {"edPASSWORD", "laPASSWORD", "edPASSWORD2", "laWAN_WLAN_PASS2", "laWAN_WLAN_PASS_NOTE"},
      {.top = passwordTop,
       .left = 27,
       .width = 115,
       .confirmTop = passwordTop,
       .confirmLeft = 162});
  PasswordEdit = Password->Edit;
  ConfirmEdit = Password->Confirmation;
  MatchLabel = Password->MatchLabel;
  ConfirmBox = AddCheckBox(inner, "cbPASSWORD", passwordTop + 30, 27);
  ConfirmBox->resize(350, ConfirmBox->height());
  ConfirmBox->setChecked(false);
  QObject::connect(ConfirmBox, &QAbstractButton::clicked, ConfirmBox,
                   [this] { ConfirmBoxClick(); });
  ShowBox = Password->AddShowBox(passwordTop + 55, 27, 350);
  Password->Changed = [this] { PasswordChanged(); };
  ConfirmBoxClick();

  ReadProviderPvd();
  if (!state.ChannelLogin.empty()) LoginEdit->setText(QString::fromStdString(state.ChannelLogin));
  const QString password = QString::fromStdString(state.ChannelPassword);
  PasswordEdit->setText(password);
  ConfirmEdit->setText(password);
  state.NailedUp = false;
  LoginEdit->setFocus();
}

void TStepLoginPassword::ReadProviderPvd() {
  QFile file(Host().ProgramDir() + "provider.pvd");
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  auto line = [&lines](int n) {
    return n < lines.size() ? lines[n].trimmed().toStdString() : std::string();
  };
  TSetup& state = *Services().setup;
  state.ChannelLogin = line(4);
  state.ChannelPassword = line(5);
}

void TStepLoginPassword::LoginChanged() {
  TSetup& state = *Services().setup;
  const std::string login = LoginEdit->text().toStdString();
  state.ChannelLogin = login;
  state.WanVpn.Login = login;
  state.WanPppoe.Login = login;
  state.Wan8021xLogin.Login = login;
}

void TStepLoginPassword::PasswordChanged() {
  if (!Password || !ConfirmBox) return;
  TSetup& state = *Services().setup;
  const QString password = PasswordEdit->text();
  const std::string text = password.toStdString();
  state.ChannelPassword = text;
  state.WanVpn.Password = text;
  state.WanPppoe.Password = text;
  state.Wan8021xLogin.Password = text;
  Password->UpdateMatchLabel();
  if (!ConfirmBox->isChecked())
    SetNextEnabled(!password.isEmpty());
  else
    SetNextEnabled(Password->Compare() == PasswordPair::Agreement::Same);
}

void TStepLoginPassword::ConfirmBoxClick() {
  const bool on = ConfirmBox->isChecked();
  Password->SetConfirmationShown(on);
  if (on)
    SetNextEnabled(PasswordEdit->text() == ConfirmEdit->text());
  else
    SetNextEnabled(true);
}

void TStepLoginPassword::SetNextEnabled(bool enabled) {
  if (Services().view) Services().view->SetNextButtonsEnabled(enabled);
}

void TStepLoginPassword::Apply(QObject* sender, bool& proceed) {
  // Only going forward sends the values to the device; going back keeps the page's text.
  if (!sender || sender->objectName().toUpper() != "NEXT") return;
  QString problem;
  if (LoginEdit->text().trimmed().isEmpty())
    problem = Services().addedText(addedtexts::kLoginPasswordNoLogin);
  else if (!ConsoleSafe(LoginEdit->text()) || !ConsoleSafe(PasswordEdit->text()))
    problem = Services().addedText(addedtexts::kLoginPasswordBadChar);
  else
    return;
  CreateNotePanel(Inner(), 27, 212, 420, 40, kRed);  // below the show-password box
  ShowNoteColored(problem, kRed);
  LoginEdit->setFocus();
  proceed = false;
}
