/*
 * Build records kind 2 and places the VPN rows. On the SALVANTO family it adds the authentication
 * and MPPE lists, set from WanVpn and kept in step by UpdateMppeVisibility. Apply stores the rows
 * and, where the lists exist, their codes.
 */
#include "Ordana/steps/hql/THQL_S_WAN_PPTP.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"

int THQL_S_WAN_PPTP::AuthItem(int authType) {
  // Example: code 2 gives item 3; code 4 or 7 gives item 0, the automatic one. AuthType maps back:
  // item 0 gives 4, item 3 gives 2.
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
    // A stored encryption above 4 shows item 0.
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
  // Items 0, 3 and 4 are codes 4, 2 and 3. A hidden list is reset to item 0, so Apply then stores
  // encryption 0.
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
    // A list with no current item reports -1, which is stored as 0.
    account.Encryption = static_cast<uint8_t>(std::max(0, cbMppe->currentIndex()));
  }
}
