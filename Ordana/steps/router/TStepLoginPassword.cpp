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
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kRed(255, 0, 0);
const QColor kGrey(102, 102, 102);
}  // namespace

bool TStepLoginPassword::ConsoleSafe(const QString& value) {
  const std::string text = value.toStdString();
  return text.find('$') == std::string::npos && !devicetext::HasControlCharacter(text);
}

void TStepLoginPassword::Execute() {
  TStepPage::Execute();
  TSetup& state = *Services().setup;
  if (Host().ProviderLogo()) Host().ProviderLogo()->hide();
  QWidget *outer = nullptr, *inner = nullptr;
  CreatePagePanels(outer, inner);
  PageArea = inner;
  auto* note = new QLabel(inner);
  // Above the login caption, which the wizard's font makes taller than the original one.
  note->setGeometry(27, 34, inner->width() - 60, 16);
  note->setText(Services().languageText("LoginPasswordNote"));
  SetTextColour(note, kTextColour);
  note->show();

  LoginEdit = new QLineEdit(inner);
  LoginEdit->setObjectName("edLOGIN");
  PlaceInput(inner, LoginEdit, LoginCaption, "laLOGIN", 80, 27, 250);
  QObject::connect(LoginEdit, &QLineEdit::textChanged, LoginEdit, [this] { LoginChanged(); });
  const int loginTop = LoginEdit->y();

  PasswordEdit = new QLineEdit(inner);
  PasswordEdit->setObjectName("edPASSWORD");
  PlaceInput(inner, PasswordEdit, PasswordCaption, "laPASSWORD", loginTop + 50, 27, 115);
  QObject::connect(PasswordEdit, &QLineEdit::textChanged, PasswordEdit,
                   [this] { PasswordChanged(); });

  ConfirmEdit = new QLineEdit(inner);
  ConfirmEdit->setObjectName("edPASSWORD2");
  PlaceInput(inner, ConfirmEdit, ConfirmCaption, "laWAN_WLAN_PASS2", loginTop + 50,
             PasswordEdit->width() + 47, 115);
  QObject::connect(ConfirmEdit, &QLineEdit::textChanged, ConfirmEdit,
                   [this] { PasswordChanged(); });

  CreateCaption(inner, MatchLabel, "laWAN_WLAN_PASS_NOTE", loginTop + 72,
                ConfirmEdit->x() + ConfirmEdit->width() + 25);
  MatchLabel->setText(QString());

  QCheckBox* box = nullptr;
  CreateCheckBox(inner, box, "cbPASSWORD", PasswordEdit->y() + 30, 27);
  ConfirmBox = box;
  ConfirmBox->resize(350, ConfirmBox->height());
  ConfirmBox->setChecked(false);
  QObject::connect(ConfirmBox, &QAbstractButton::clicked, ConfirmBox,
                   [this] { ConfirmBoxClick(); });
  // The password shows in clear only on request.
  QCheckBox* show = nullptr;
  CreateCheckBox(inner, show, addedtexts::kShowPassword, PasswordEdit->y() + 55, 27);
  ShowBox = show;
  ShowBox->resize(350, ShowBox->height());
  ShowBox->setChecked(false);
  QObject::connect(ShowBox, &QAbstractButton::clicked, ShowBox, [this] { ShowBoxClick(); });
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
  if (!PasswordEdit || !ConfirmEdit || !ConfirmBox) return;
  TSetup& state = *Services().setup;
  const QString password = PasswordEdit->text();
  const std::string text = password.toStdString();
  state.ChannelPassword = text;
  state.WanVpn.Password = text;
  state.WanPppoe.Password = text;
  state.Wan8021xLogin.Password = text;
  if (!ConfirmBox->isChecked()) {
    MatchLabel->setText(QString());
    SetNextEnabled(!password.isEmpty());
  } else if (password.isEmpty() && ConfirmEdit->text().isEmpty()) {
    MatchLabel->setText(QString());
    SetNextEnabled(false);
  } else {
    const bool same = password == ConfirmEdit->text();
    MatchLabel->setText(same ? QStringLiteral("OK") : QStringLiteral("Пароли не совпадают!"));
    SetTextColour(MatchLabel, same ? kGrey : kRed);
    SetNextEnabled(same);
  }
}

void TStepLoginPassword::ConfirmBoxClick() {
  const bool on = ConfirmBox->isChecked();
  ConfirmEdit->setVisible(on);
  if (ConfirmCaption) ConfirmCaption->setVisible(on);
  MatchLabel->setVisible(on);
  ApplyEchoMode();
  if (on)
    SetNextEnabled(PasswordEdit->text() == ConfirmEdit->text());
  else
    SetNextEnabled(true);
}

void TStepLoginPassword::ShowBoxClick() { ApplyEchoMode(); }

void TStepLoginPassword::ApplyEchoMode() {
  const bool clear = ShowBox && ShowBox->isChecked() && !ConfirmBox->isChecked();
  PasswordEdit->setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password);
  ConfirmEdit->setEchoMode(QLineEdit::Password);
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
  CreateNotePanel(PageArea, 27, 212, 420, 40, kRed);  // below the show-password box
  ShowNoteColored(problem, kRed);
  LoginEdit->setFocus();
  proceed = false;
}
