#include "Ordana/steps/hql/THQL_S_WAN_PPPoE.h"

#include <QCheckBox>
#include <QLineEdit>

#include "Ordana/engine/TSetup.h"

void THQL_S_WAN_PPPoE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  ChooseKindWithout8021x(state, 1);
  const TWLAN_PPPoE& account = state.WanPppoe;
  AddNote(inner, "HQL_PPPOE_NOTE");
  AddUserRow(inner, kFirstRow, kLeft, account.Login);
  AddPasswordBlock(inner, kPasswordRow, account.Password);
  // Below the password block's two lines of note, which name a refused or missing value.
  cbNoWanIp = AddCheckBox(inner, "cbNO_WAN_IP", kPasswordRow + 86, kLeft);
  cbNoWanIp->resize(400, cbNoWanIp->height());
  cbNoWanIp->setChecked(account.NoWanIp);
  // Kept at once: going back keeps the choice too.
  QObject::connect(cbNoWanIp, &QCheckBox::toggled, cbNoWanIp,
                   [this](bool on) { Services().setup->WanPppoe.NoWanIp = on; });
  AddServiceNameRow(inner, kPasswordRow + 128, account);
  UpdateNextButton();
  edUser->setFocus();
}

void THQL_S_WAN_PPPoE::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  KeepPppoeRows(state.WanPppoe);
  state.WanIpSettings.Static = false;
  state.WanIpSettings.DnsAuto = true;
}
