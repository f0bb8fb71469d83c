#include "Ordana/steps/wifi/UplinkAccountPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/TSetup.h"

namespace {

constexpr int kLeft = 27;

// The rows of the pages, from the top of the inner panel; each input's caption is 20 px above it.
constexpr int kFirstRow = 52, kPasswordRow = 102;

const AccountPage::Look kLook{
    .password = {"edWAN_WLAN_PASS", "laWAN_WLAN_PASS", "edWAN_WLAN_PASS2", "laWAN_WLAN_PASS2",
                 "laWAN_WLAN_PASS_NOTE"},
    .noteName = "laWAN_WLAN_TOP_NOTE",
    .noteGrows = true,
    .noteTop = 6,
    .storedHidesTwice = true,
    .refusalInNotePanel = true,
};

}  // namespace

UplinkAccountPage::UplinkAccountPage(StepServices& services, int32_t stepId)
    : AccountPage(services, stepId, kLook) {}

// --- PPPoE

void TS_WAN_WLAN_PPPoE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = false;
  state.WanType = 1;
  const TWLAN_PPPoE& account = state.WanPppoe;
  AddNote(inner, "WAN_WLAN_PPPOE_USER_PASS_NOTE");
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  AddServiceNameRow(inner, 175, account);
  cbSafeMode = AddCheckBox(inner, "cbWAN_WLAN_SAFE_MODE", 203, kLeft);
  cbSafeMode->resize(350, cbSafeMode->height());
  cbSafeMode->setChecked(account.SafeMode);
  AddRefusalNote(inner, 228);
  edUser->setFocus();
}

void TS_WAN_WLAN_PPPoE::Apply(QObject*, bool&) {
  TWLAN_PPPoE& account = Services().setup->WanPppoe;
  KeepPppoeRows(account);
  account.SafeMode = cbSafeMode->isChecked();
}

// --- PPTP and L2TP

UplinkVpnPage::UplinkVpnPage(StepServices& services, int32_t stepId, uint8_t kind,
                             const char* topNoteKey)
    : UplinkAccountPage(services, stepId), kind_(kind), topNoteKey_(topNoteKey) {}

void UplinkVpnPage::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = false;
  state.WanType = kind_;
  const TWLAN_PPTP& account = state.WanVpn;
  if (topNoteKey_) AddNote(inner, topNoteKey_);
  AddVpnRows(inner, kFirstRow, kPasswordRow, account);
  cbAuth = AddAuthList(inner, 175,
                       {"cbWAN_WLAN_AUTH0", "cbWAN_WLAN_AUTH1", "cbWAN_WLAN_AUTH2",
                        "cbWAN_WLAN_AUTH3", "cbWAN_WLAN_AUTH5"});
  cbMppe = AddCheckBox(inner, "cbWAN_WLAN_MSCHAPv2", 177, 250);
  cbMppe->resize(210, cbMppe->height());
  AuthChanged();

  cbMppe->setChecked(account.Mppe);
  // A kind this list lacks (the 802.1X page's EAP-MD5) leaves the first item.
  if (account.AuthType < cbAuth->count()) cbAuth->setCurrentIndex(account.AuthType);
  QObject::connect(cbAuth, &QComboBox::currentIndexChanged, cbAuth, [this] { AuthChanged(); });

  AddRefusalNote(inner, 215);
  ShowOwnNote();
  edServer->setFocus();
}

void UplinkVpnPage::ShowOwnNote() {
  if (Services().setup->VpnInputError > 0)
    ShowNote(Services().languageText("edWAN_WLAN_VPN_USER_PASS"));
  else
    HideNote();
}

void UplinkVpnPage::AuthChanged() {
  cbMppe->setChecked(false);
  cbMppe->setVisible(cbAuth->currentIndex() >= 2);
}

void UplinkVpnPage::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  KeepVpnRows(account);
  account.Mppe = cbMppe->isChecked();
  account.AuthType = static_cast<uint8_t>(std::max(0, cbAuth->currentIndex()));
  HideNote();
}

// --- 802.1X

void TS_WAN_WLAN_8021X::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.WanType = 0;
  state.Wan8021x = true;
  const TWLAN_PPTP& account = state.WanVpn;
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  cbAuth = AddAuthList(
      inner, 175, {"cbWAN_WLAN_AUTH4", "cbWAN_WLAN_AUTH1", "cbWAN_WLAN_AUTH2", "cbWAN_WLAN_AUTH3"});
  AddRefusalNote(inner, 228);
  edUser->setFocus();
}

void TS_WAN_WLAN_8021X::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  account.Login = TrimmedTextOf(edUser);
  account.Password = PasswordText();
  const int item = cbAuth->currentIndex();
  account.AuthType = static_cast<uint8_t>(item <= 0 ? 5 : item);
}
