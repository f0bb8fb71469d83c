#include "Ordana/steps/sipadapter/TStepPhoneUserPassSIP.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/sipadapter/SipAccount.h"

using namespace sipaccount;

void TStepPhoneUserPassSIP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  TakeOperator();
  edPhone = new QLineEdit;
  edPhone->setObjectName("edPHONE");
  PlaceInput(inner, edPhone, QString(), 30, 27, 200);
  laPhone = AddCaption(inner, addedtexts::kSipNumberCaption, 30, 27);
  AddLogin(inner, "edSIP_LOGIN", addedtexts::kSipLoginCaption, 80, 200,
           QString::fromStdString(state.SipLogin));
  AddPasswordBlock(inner, addedtexts::kSipPasswordCaption, 130);
  AddNotes(inner, addedtexts::kSipAccountNote);
  if (IsSipnet(Operator())) {
    SetCaptionText(laPhone, QStringLiteral("SIP-номер (SIP ID)"));
    SetCaptionText(laLogin, QStringLiteral("Имя (логин) или номер подарочной карты"));
    SetCaptionText(laPassword, QStringLiteral("Ваш пароль"));
  }
  edPhone->setText(QString::fromStdString(state.SipPhone));

  QObject::connect(edPhone, &QLineEdit::textChanged, edPhone, [this] { PhoneChanged(); });
  QObject::connect(edLogin, &QLineEdit::textChanged, edLogin, [this](const QString& text) {
    Services().setup->SipLogin = text.toStdString();
  });
  edPhone->setFocus();
}

void TStepPhoneUserPassSIP::PhoneChanged() {
  const std::string phone = edPhone->text().toStdString();
  Services().setup->SipPhone = phone;
  if (!IsSipnet(Operator())) return;
  // Only a warning: the operator's gift-card numbers are typed here too.
  if (DigitsOnly(phone))
    HideWideNote();
  else
    ShowWideNote(QStringLiteral("В поле SIP ID вводить только цифры"));
}

void TStepPhoneUserPassSIP::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  const SipAccount account = NormalizeSipAccount(
      AccountPage::PhoneUserPass, Operator(),
      {state.SipPhone, state.SipLogin, state.SipPassword, state.SipDefaultDomain});
  state.SipPhone = account.phone;
  state.SipLogin = account.login;
  state.SipPassword = account.password;
}
