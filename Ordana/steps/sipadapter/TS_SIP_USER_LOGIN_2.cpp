/*
 * Builds the operator login page and writes its fields into the wizard state. Build takes the
 * operator, adds the login, password, an optional domain field and notes, then sets captions by
 * operator. The login's change handler writes SipLogin and SipPhone together. PageRuleHolds holds
 * NEXT back for the kMango operator until the login has its form. Apply passes the four values
 * through NormalizeSipAccount before storing them.
 */
#include "Ordana/steps/sipadapter/TS_SIP_USER_LOGIN_2.h"

#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/SipAccount.h"

using namespace sipaccount;

namespace {

// Width of the login and domain inputs.
constexpr int kWide = 265;

// Places a plain-text label 5 px right of edit and 3 px lower, sized to its text; edit must
// already be placed, since its geometry is read.
QLabel* SideLabel(QWidget* parent, const char* name, const QString& text, const QLineEdit& edit) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  StyleWizardFont(label);
  label->setText(text);
  label->adjustSize();
  label->move(edit.x() + edit.width() + 5, edit.y() + 3);
  label->show();
  return label;
}

}  // namespace

void TS_SIP_USER_LOGIN_2::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  // Must come first: Operator() below reads what it takes.
  TakeOperator();
  const TProviderSIP& op = Operator();
  const std::string& name = op.NAME_PROVIDER;
  const bool qip = name == kQip;
  AddLogin(inner, "edSIP_LOGIN2", addedtexts::kSipLogin2Caption, 30, kWide, QString());
  // The login is the number too; connected before the stored login is shown, so both follow it.
  QObject::connect(edLogin, &QLineEdit::textChanged, edLogin, [this](const QString& text) {
    TSetup& s = *Services().setup;
    s.SipLogin = s.SipPhone = text.toStdString();
    UpdateNextButton();
  });
  AddPasswordBlock(inner, addedtexts::kSipPassword2Caption, 80);
  if (name == kGravitel) AddDomain(inner);
  AddNotes(inner, addedtexts::kSipAccount2Note);

  if (IsFreeCall(op)) {
    // These captions replace the common ones added above.
    SetCaptionText(laLogin, QStringLiteral("Имя (логин) / Username"));
    SetCaptionText(laPassword, QStringLiteral("Пароль / Password"));
  } else if (name == kEuroset) {
    SetCaptionText(laLogin, QStringLiteral("Номер карты"));
    SetCaptionText(laPassword, QStringLiteral("PIN-код"));
  } else if (name == kMango) {
    SetCaptionText(laLogin, QStringLiteral("Имя пользователя (в формате \"user@domain\")"));
  } else if (qip) {
    // Shows "@" and the operator's fixed domain right after the login field.
    laDomainAfterLogin =
        SideLabel(inner, "laSIP_DOMAIN", "@" + QString::fromStdString(op.DEFAULT_DOMAIN), *edLogin);
  }
  // For kQip the stored login is shown through QipLoginShown with the operator's default domain,
  // and Apply restores the full form.
  const std::string login = qip ? QipLoginShown(state.SipLogin, op.DEFAULT_DOMAIN) : state.SipLogin;
  // An empty login leaves the field blank, so the handler does not fire and the state is not
  // rewritten.
  if (!login.empty()) edLogin->setText(QString::fromStdString(login));
  edLogin->setFocus();
}

void TS_SIP_USER_LOGIN_2::AddDomain(QWidget* inner) {
  TSetup& state = *Services().setup;
  const std::string suffix = Operator().DEFAULT_DOMAIN;
  edDomain = new QLineEdit;
  edDomain->setObjectName("edSIPDOMAIN");
  PlaceInput(inner, edDomain, QString(), 150, 27, kWide);
  WatchForControl(edDomain, *AddCaption(inner, addedtexts::kSipDomainCaption, 150, 27));
  // The operator's fixed suffix is shown right of the typed domain.
  laDomainSuffix = SideLabel(inner, "laSIP_DOMAIN2", QString::fromStdString(suffix), *edDomain);
  // suffix is captured by value; each edit stores the domain GravitelDomain makes from the text
  // and that suffix.
  QObject::connect(edDomain, &QLineEdit::textChanged, edDomain, [this, suffix](const QString& t) {
    Services().setup->SipDefaultDomain = GravitelDomain(t.toStdString(), suffix);
  });
  // setText fires the handler above, so SipDefaultDomain is rewritten at once from the shown
  // value.
  edDomain->setText(QString::fromStdString(GravitelDomainShown(state.SipDefaultDomain, suffix)));
}

bool TS_SIP_USER_LOGIN_2::PageRuleHolds() const {
  // Any other operator, or a page whose login field was not built, always passes.
  if (Operator().NAME_PROVIDER != kMango || !edLogin) return true;
  return MangoLoginAcceptable(edLogin->text().toStdString());
}

void TS_SIP_USER_LOGIN_2::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  // Without a domain field the stored domain goes in unchanged.
  const std::string domain = edDomain ? edDomain->text().toStdString() : state.SipDefaultDomain;
  // The normalized values then replace all four fields in the state.
  const SipAccount account =
      NormalizeSipAccount(AccountPageKind::OperatorLogin, Operator(),
                          {state.SipPhone, state.SipLogin, state.SipPassword, domain});
  state.SipPhone = account.phone;
  state.SipLogin = account.login;
  state.SipPassword = account.password;
  state.SipDefaultDomain = account.domain;
}
