/*
 * Build sets 802.1X on with kind 0 and copies each edit into the channel, VPN and PPPoE accounts.
 * Apply stores the trimmed login and the password in the 802.1X account and enables it.
 */
#include "Ordana/steps/hql/THQL_S_8021X.h"

#include <QLineEdit>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AccountRules.h"

void THQL_S_8021X::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = true;
  state.WanType = 0;
  AddNote(inner, "LoginPasswordNote");
  edLogin = AddRow(inner, {"edLOGIN", "laLOGIN", kFirstRow, kLeft, Rule::Login},
                   state.Wan8021xLogin.Login);
  AddPasswordBlock(inner, kPasswordRow, state.Wan8021xLogin.Password, "laPASSWORD");
  // The account also serves the other connection types' fields, as typed.
  QObject::connect(edLogin, &QLineEdit::textChanged, edLogin, [this](const QString& text) {
    TSetup& s = *Services().setup;
    // The login is trimmed before the chained assignment gives all three fields the same value.
    s.ChannelLogin = s.WanVpn.Login = s.WanPppoe.Login = accountrules::Trimmed(text.toStdString());
  });
  Password->Changed = [this] {
    TSetup& s = *Services().setup;
    s.ChannelPassword = s.WanVpn.Password = s.WanPppoe.Password = PasswordText();
    // Only a password change re-checks the Next button here; a login edit does not.
    UpdateNextButton();
  };
  UpdateNextButton();
  edLogin->setFocus();
}

void THQL_S_8021X::Apply(QObject*, bool&) {
  T8021X& account = Services().setup->Wan8021xLogin;
  account.Enabled = true;
  account.Login = TrimmedTextOf(edLogin);
  account.Password = PasswordText();
}
