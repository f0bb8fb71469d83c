#include "Ordana/steps/hql/HqlPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/AccountRules.h"

namespace {

constexpr int kLeft = 27, kRight = 250, kWide = 200;
// The rows from the top of the inner panel; each input's caption is 20 px above it.
constexpr int kFirstRow = 56, kPasswordRow = 100, kListRow = 206;

// The kind of the page being built is the one chosen. The 802.1X page keeps its account on any
// button, Back included, so a kind chosen after it switches 802.1X off again; the account stays
// for the 802.1X page should the user come back to it.
void ChooseKindWithout8021x(TSetup& state, int wanType) {
  state.Wan8021x = false;
  state.Wan8021xLogin.Enabled = false;
  state.WanType = wanType;
}

// The line's look: the modem's confirmation names, the refusal under the password block, the
// password checked after the other rows.
const AccountPage::Look kLook{
    .password = {"edWAN_WLAN_PASS", "laWAN_WLAN_PASS", "edMODEM_PASS2", "laMODEM_PASS2",
                 "laMODEM_PASS_NOTE"},
    .noteName = "laHQL_NOTE",
    .passwordLast = true,
    .serviceNameOffHides = true,
};

}  // namespace

HqlAccountPage::HqlAccountPage(StepServices& services, int32_t stepId)
    : AccountPage(services, stepId, kLook) {}

// --- 802.1X

void THQL_S_8021X::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = true;
  state.WanType = 0;
  AddNote(inner, "LoginPasswordNote");
  edLogin = AddRow(inner, {"edLOGIN", "laLOGIN", kFirstRow, kLeft}, state.Wan8021xLogin.Login);
  AddPasswordBlock(inner, kPasswordRow, state.Wan8021xLogin.Password, "laPASSWORD");
  // The account also serves the other connection types' fields, as typed.
  QObject::connect(edLogin, &QLineEdit::textChanged, edLogin, [this](const QString& text) {
    TSetup& s = *Services().setup;
    s.ChannelLogin = s.WanVpn.Login = s.WanPppoe.Login = accountrules::Trimmed(text.toStdString());
  });
  Password->Changed = [this] {
    TSetup& s = *Services().setup;
    s.ChannelPassword = s.WanVpn.Password = s.WanPppoe.Password = PasswordText();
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

// --- PPTP

int THQL_S_WAN_PPTP::AuthItem(int authType) {
  return authType >= 0 && authType <= 3 ? authType + 1 : 0;
}

int THQL_S_WAN_PPTP::AuthType(int item) { return item >= 1 && item <= 4 ? item - 1 : 4; }

void THQL_S_WAN_PPTP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  ChooseKindWithout8021x(state, 2);
  const TWLAN_PPTP& account = state.WanVpn;
  AddVpnRows(inner, kFirstRow, kPasswordRow, account);
  if (state.CurrentDevice && IsSalvantoFamily(state.CurrentDevice->Model)) {
    cbAuth = AddAuthList(inner, kListRow,
                         {"cbWAN_WLAN_AUTH5", "cbWAN_WLAN_AUTH0", "cbWAN_WLAN_AUTH1",
                          "cbWAN_WLAN_AUTH2", "cbWAN_WLAN_AUTH3"});
    cbMppe = new QComboBox;
    cbMppe->setObjectName("cbWAN_WLAN_MPPE");
    for (int n = 0; n <= 4; ++n)
      cbMppe->addItem(Services().languageText("cbWAN_WLAN_MPPE" + QString::number(n)));
    laMppe = PlaceInput(inner, cbMppe, "laWAN_WLAN_MPPE", kListRow, kRight, kWide);
    cbAuth->setCurrentIndex(AuthItem(account.AuthType));
    cbMppe->setCurrentIndex(account.Encryption <= 4 ? account.Encryption : 0);
    UpdateMppeVisibility();
    QObject::connect(cbAuth, &QComboBox::currentIndexChanged, cbAuth,
                     [this] { UpdateMppeVisibility(); });
  }
  UpdateNextButton();
  edServer->setFocus();
}

void THQL_S_WAN_PPTP::UpdateMppeVisibility() {
  const int item = cbAuth->currentIndex();
  const bool shown = item == 0 || item == 3 || item == 4;
  cbMppe->setVisible(shown);
  if (laMppe) laMppe->setVisible(shown);
  if (!shown) cbMppe->setCurrentIndex(0);
}

void THQL_S_WAN_PPTP::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  KeepVpnRows(account);
  if (cbAuth) {
    account.AuthType = static_cast<uint8_t>(AuthType(cbAuth->currentIndex()));
    account.Encryption = static_cast<uint8_t>(std::max(0, cbMppe->currentIndex()));
  }
}

// --- PPPoE

void THQL_S_WAN_PPPoE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  ChooseKindWithout8021x(state, 1);
  const TWLAN_PPPoE& account = state.WanPppoe;
  AddNote(inner, "HQL_PPPOE_NOTE");
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  cbNoWanIp = AddCheckBox(inner, "cbNO_WAN_IP", kPasswordRow + 66, kLeft);
  cbNoWanIp->resize(400, cbNoWanIp->height());
  cbNoWanIp->setChecked(account.NoWanIp);
  // Kept at once: going back keeps the choice too.
  QObject::connect(cbNoWanIp, &QCheckBox::toggled, cbNoWanIp,
                   [this](bool on) { Services().setup->WanPppoe.NoWanIp = on; });
  AddServiceNameRow(inner, kPasswordRow + 108, account);
  UpdateNextButton();
  edUser->setFocus();
}

void THQL_S_WAN_PPPoE::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  KeepPppoeRows(state.WanPppoe);
  state.WanIpSettings.Static = false;
  state.WanIpSettings.DnsAuto = true;
}

// --- L2TP

void THQL_S_WAN_L2TP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  ChooseKindWithout8021x(state, 3);
  AddNote(inner, "HQL_L2TP_NOTE");
  AddVpnRows(inner, kFirstRow, kPasswordRow, state.WanVpn);
  UpdateNextButton();
  edServer->setFocus();
}

void THQL_S_WAN_L2TP::Apply(QObject*, bool&) { KeepVpnRows(Services().setup->WanVpn); }
