/*
 * Runs the SIP account page where the user types the number, login and password of the account for
 * the chosen operator. Build lays out the fields and connects them so that every edit is written
 * straight into the shared wizard state. SentPhone normalizes that state the same way Apply later
 * does. PageRuleHolds and OwnWarning both test that normalized number against the operator's rule,
 * so what gates NEXT is exactly what Apply stores.
 */
#include "Ordana/steps/sipadapter/TStepPhoneUserPassSIP.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/SipAccount.h"

using namespace sipaccount;

void TStepPhoneUserPassSIP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  TakeOperator();
  edPhone = new QLineEdit;
  edPhone->setObjectName("edPHONE");
  PlaceInput(inner, edPhone, QString(), 30, 27, 200);
  laPhone = AddCaption(inner, addedtexts::kSipNumberCaption, 30, 27);
  WatchForControl(edPhone, *laPhone);
  AddLogin(inner, "edSIP_LOGIN", addedtexts::kSipLoginCaption, 80, 200,
           QString::fromStdString(state.SipLogin));
  AddPasswordBlock(inner, addedtexts::kSipPasswordCaption, 130);
  AddNotes(inner, addedtexts::kSipAccountNote);
  // The SIPNET captions are set only after the login and password blocks exist, so they replace
  // the texts those blocks were built with.
  if (IsSipnet(Operator())) {
    SetCaptionText(laPhone, QStringLiteral("SIP-номер (SIP ID)"));
    SetCaptionText(laLogin, QStringLiteral("Имя (логин) или номер подарочной карты"));
    SetCaptionText(laPassword, QStringLiteral("Ваш пароль"));
  }
  // The text is set before the signal is connected, so no textChanged handler runs here. The
  // explicit PhoneChanged call stores the number and sets NEXT once for the restored value.
  edPhone->setText(QString::fromStdString(state.SipPhone));
  PhoneChanged();

  // Using edPhone as the context object ties the connection to the edit's lifetime.
  QObject::connect(edPhone, &QLineEdit::textChanged, edPhone, [this] { PhoneChanged(); });
  QObject::connect(edLogin, &QLineEdit::textChanged, edLogin, [this](const QString& text) {
    // The login is stored as typed on every keystroke. Normalizing it is left to SentPhone and
    // Apply.
    Services().setup->SipLogin = text.toStdString();
  });
  edPhone->setFocus();
}

namespace {

// Beside the number while the typed one holds something the operator's rule does not take.
const AddedText kSipNumberDigits{
    "SIP_NUMBER_DIGITS", "SIP-номер: только цифры 0–9, без пробелов, дефисов и других знаков",
    "A SIP number holds the digits 0-9 only: no blanks, dashes or other "
    "signs"};

}  // namespace

// The number is normalized from the whole account (phone, login, password, default domain) rather
// than from the edit alone, so the check sees what will be sent.
std::string TStepPhoneUserPassSIP::SentPhone() const {
  const TSetup& state = *Services().setup;
  return NormalizeSipAccount(
             AccountPageKind::PhoneUserPass, Operator(),
             {state.SipPhone, state.SipLogin, state.SipPassword, state.SipDefaultDomain})
      .phone;
}

bool TStepPhoneUserPassSIP::PageRuleHolds() const {
  // An empty problem text from SipNumberProblem means the rule takes the number.
  return SipNumberProblem(Operator(), SentPhone()).empty();
}

void TStepPhoneUserPassSIP::PhoneChanged() {
  Services().setup->SipPhone = edPhone->text().toUtf8().toStdString();
  UpdateNextButton();
}

QString TStepPhoneUserPassSIP::OwnWarning() const {
  // Nothing typed yet is no mistake to name; NEXT waits all the same.
  const std::string sent = SentPhone();
  // An empty normalized number and a number the rule takes both give no note.
  if (sent.empty() || SipNumberProblem(Operator(), sent).empty()) return {};
  if (IsSipnet(Operator())) return QStringLiteral("В поле SIP ID вводить только цифры");
  return Services().addedText(kSipNumberDigits);
}

void TStepPhoneUserPassSIP::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  const SipAccount account = NormalizeSipAccount(
      AccountPageKind::PhoneUserPass, Operator(),
      {state.SipPhone, state.SipLogin, state.SipPassword, state.SipDefaultDomain});
  // The typed values are replaced by their normalized forms, so the stored phone is the one
  // PageRuleHolds accepted.
  state.SipPhone = account.phone;
  state.SipLogin = account.login;
  state.SipPassword = account.password;
}
