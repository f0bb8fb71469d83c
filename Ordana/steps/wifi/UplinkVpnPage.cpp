/*
 * The PPTP and L2TP account page. Build writes the page's kind into the shared state and clears
 * the 802.1X flag. It lays out the rows from the stored WanVpn account, then puts back the stored
 * authentication item and MPPE flag. Apply reads the same widgets back into WanVpn.
 */
#include "Ordana/steps/wifi/UplinkVpnPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/TSetup.h"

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
  // Connected only after the stored values are put back, so restoring the item does not run
  // AuthChanged and clear the stored MPPE flag.
  QObject::connect(cbAuth, &QComboBox::currentIndexChanged, cbAuth, [this] { AuthChanged(); });

  AddRefusalNote(inner, 205);
  ShowOwnNote();
  edServer->setFocus();
}

void UplinkVpnPage::ShowOwnNote() {
  // A positive VpnInputError in the shared state shows the user-and-password note; zero or below
  // hides it.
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
  // An empty list reports -1, which is stored as 0.
  account.AuthType = static_cast<uint8_t>(std::max(0, cbAuth->currentIndex()));
  HideNote();
}
