/*
 * Page for the 802.1X uplink account. Build records connection kind 0 with 802.1X and fills the
 * inputs from the VPN account. Apply writes back the trimmed user, the password and the chosen
 * authentication.
 */
#include "Ordana/steps/wifi/TS_WAN_WLAN_8021X.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/TSetup.h"

void TS_WAN_WLAN_8021X::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.WanType = 0;
  state.Wan8021x = true;
  const TWLAN_PPTP& account = state.WanVpn;
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  cbAuth = AddAuthList(
      inner, 175, {"cbWAN_WLAN_AUTH4", "cbWAN_WLAN_AUTH1", "cbWAN_WLAN_AUTH2", "cbWAN_WLAN_AUTH3"});
  AddRefusalNote(inner, 205);
  edUser->setFocus();
}

void TS_WAN_WLAN_8021X::Apply(QObject*, bool&) {
  TWLAN_PPTP& account = Services().setup->WanVpn;
  account.Login = TrimmedTextOf(edUser);
  account.Password = PasswordText();
  const int item = cbAuth->currentIndex();
  // The first item and no selection (-1) both store 5; items 1 to 3 keep their index as the stored
  // value.
  account.AuthType = static_cast<uint8_t>(item <= 0 ? 5 : item);
}
