/*
 * Builds the PPP login page, prefilled from provider.pvd when that file opens, and keeps the
 * wizard state in step with every edit. LoginChanged and PasswordChanged copy the values into the
 * channel and the VPN, PPPoE and 802.1X logins, then call UpdateNext. UpdateNext shows the refusal
 * or non-Latin note once the note panel exists, and enables NEXT by NextAllowed. Apply repeats the
 * checks only for NEXT and keeps the page with a red note when one fails.
 */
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
#include "Ordana/steps/shared/AccountRules.h"

namespace {
const QColor kRed(255, 0, 0);
}  // namespace

// Refuses any "$" and any control character. An empty value passes.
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
  // The password row sits 50 pixels below the login edit's top.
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
  // The box starts unticked. The ConfirmBoxClick call below hides the confirmation to match.
  ConfirmBox->setChecked(false);
  QObject::connect(ConfirmBox, &QAbstractButton::clicked, ConfirmBox,
                   [this] { ConfirmBoxClick(); });
  ShowBox = Password->AddShowBox(passwordTop + 55, 27, 350);
  Password->Changed = [this] { PasswordChanged(); };
  ConfirmBoxClick();

  // Overwrites the state's login and password before they fill the edits. When the file cannot be
  // opened, the state keeps its earlier values. An empty login leaves the edit as it is.
  ReadProviderPvd();
  if (!state.ChannelLogin.empty()) LoginEdit->setText(QString::fromStdString(state.ChannelLogin));
  const QString password = QString::fromStdString(state.ChannelPassword);
  // Both edits get the same text, so the confirmation agrees from the start.
  PasswordEdit->setText(password);
  ConfirmEdit->setText(password);
  state.NailedUp = false;
  CreateNotePanel(inner, 27, 212, 420, 40, kRed);  // below the show-password box
  HideNote();
  // Set only after the panel exists. UpdateNext calls made earlier during Build only enable or
  // disable NEXT and never touch the missing panel.
  noteReady_ = true;
  UpdateNext();
  LoginEdit->setFocus();
}

void TStepLoginPassword::ReadProviderPvd() {
  // The program directory is joined as it is, so it must already end with a separator.
  QFile file(Host().ProgramDir() + "provider.pvd");
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  // Lines count from 0, so line(4) is the fifth line of the file. A missing line gives an empty
  // string. For example, a three-line file empties both the login and the password.
  auto line = [&lines](int n) {
    return n < lines.size() ? lines[n].trimmed().toStdString() : std::string();
  };
  TSetup& state = *Services().setup;
  state.ChannelLogin = line(4);
  state.ChannelPassword = line(5);
}

void TStepLoginPassword::LoginChanged() {
  TSetup& state = *Services().setup;
  // Blanks around a pasted login are no part of it.
  const std::string login = accountrules::Trimmed(LoginEdit->text().toStdString());
  state.ChannelLogin = login;
  state.WanVpn.Login = login;
  state.WanPppoe.Login = login;
  state.Wan8021xLogin.Login = login;
  UpdateNext();
}

void TStepLoginPassword::PasswordChanged() {
  // Returns early while the pair or the box is not made yet.
  if (!Password || !ConfirmBox) return;
  TSetup& state = *Services().setup;
  const std::string text = PasswordEdit->text().toStdString();
  state.ChannelPassword = text;
  state.WanVpn.Password = text;
  state.WanPppoe.Password = text;
  state.Wan8021xLogin.Password = text;
  Password->UpdateMatchLabel();
  UpdateNext();
}

void TStepLoginPassword::ConfirmBoxClick() {
  Password->SetConfirmationShown(ConfirmBox->isChecked());
  UpdateNext();
}

QString TStepLoginPassword::Refusal() const {
  const StepServices& services = Services();
  const QString login =
      QString::fromStdString(accountrules::Trimmed(LoginEdit->text().toStdString()));
  // The confirmation is checked only while it is shown. A hidden one counts as empty and passes.
  const QString confirmation = Password->ConfirmationShown() ? ConfirmEdit->text() : QString();
  // "$" parts the lines of one command text, a control character would end a line.
  if (!ConsoleSafe(login) || !ConsoleSafe(PasswordEdit->text()) || !ConsoleSafe(confirmation))
    return services.addedText(addedtexts::kLoginPasswordBadChar);
  // What is left is a blank, which would split the value on the device's line.
  QString note = accountrules::WordNote(services, "laLOGIN", login);
  // Only the first failing field is named: the login, then the password, then the confirmation.
  if (note.isEmpty()) note = accountrules::WordNote(services, "laPASSWORD", PasswordEdit->text());
  if (note.isEmpty()) note = accountrules::WordNote(services, "laWAN_WLAN_PASS2", confirmation);
  return note;
}

bool TStepLoginPassword::NextAllowed() const {
  if (!Refusal().isEmpty()) return false;
  // The page is shown where the connection dials with a login: an empty password never passes,
  // with or without its confirmation.
  if (PasswordEdit->text().isEmpty()) return false;
  // With the box unticked, any non-empty password that passes Refusal is enough. With it ticked,
  // the confirmation must also be the same.
  return !ConfirmBox->isChecked() || Password->Compare() == PasswordPair::Agreement::Same;
}

void TStepLoginPassword::UpdateNext() {
  if (!Password || !ConfirmBox || !LoginEdit) return;
  if (noteReady_) {
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
      ShowNoteColored(refusal, kRed);
    else if (accountrules::HoldsNonLatinLetter(PasswordEdit->text()))
      ShowNoteColored(Services().addedText(addedtexts::kPasswordNonLatin), kTextColour);
    else
      HideNote();
  }
  SetNextEnabled(NextAllowed());
}

void TStepLoginPassword::SetNextEnabled(bool enabled) {
  if (Services().view) Services().view->SetNextButtonsEnabled(enabled);
}

void TStepLoginPassword::Apply(QObject* sender, bool& proceed) {
  // Only going forward sends the values to the device; going back keeps the page's text.
  if (!sender || sender->objectName().toUpper() != "NEXT") return;
  QString problem;
  // Checks run in order: a login that is empty after trimming, then Refusal, then an empty
  // password. When all pass, the function returns and leaves proceed as it was.
  if (LoginEdit->text().trimmed().isEmpty())
    problem = Services().addedText(addedtexts::kLoginPasswordNoLogin);
  else if (const QString refusal = Refusal(); !refusal.isEmpty())
    problem = refusal;
  else if (PasswordEdit->text().isEmpty())
    problem = Services().addedText(addedtexts::kLoginPasswordNoPassword);
  else
    return;
  // Makes the panel here, at Build's position, when it does not exist yet.
  if (!noteReady_) CreateNotePanel(Inner(), 27, 212, 420, 40, kRed);  // below the show box
  noteReady_ = true;
  ShowNoteColored(problem, kRed);
  LoginEdit->setFocus();
  proceed = false;
}
