/*
 * Lays out the PPPoE account page from the stored account and writes it back on leaving. Build
 * first records WAN kind 1 with 802.1X off; Apply keeps the shared rows through KeepPppoeRows,
 * then stores the safe-mode tick.
 */
#include "Ordana/steps/wifi/TS_WAN_WLAN_PPPoE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/engine/TSetup.h"

void TS_WAN_WLAN_PPPoE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  state.Wan8021x = false;
  state.WanType = 1;
  const TWLAN_PPPoE& account = state.WanPppoe;
  AddNote(inner, "WAN_WLAN_PPPOE_USER_PASS_NOTE");
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  AddServiceNameRow(inner, 175, account);
  // Beside the service name: the refusal note below takes two lines.
  cbSafeMode = AddCheckBox(inner, "cbWAN_WLAN_SAFE_MODE", 177, 250);
  cbSafeMode->resize(210, cbSafeMode->height());
  cbSafeMode->setChecked(account.SafeMode);
  AddRefusalNote(inner, 205);
  edUser->setFocus();
}

void TS_WAN_WLAN_PPPoE::Apply(QObject*, bool&) {
  TWLAN_PPPoE& account = Services().setup->WanPppoe;
  KeepPppoeRows(account);
  account.SafeMode = cbSafeMode->isChecked();
}
