/*
 * Build records kind 3 without 802.1X and fills the VPN rows from WanVpn; Apply keeps those rows
 * back into WanVpn.
 */
#include "Ordana/steps/hql/THQL_S_WAN_L2TP.h"

#include <QLineEdit>

#include "Ordana/engine/TSetup.h"

void THQL_S_WAN_L2TP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  ChooseKindWithout8021x(state, 3);
  AddNote(inner, "HQL_L2TP_NOTE");
  AddVpnRows(inner, kFirstRow, kPasswordRow, state.WanVpn);
  UpdateNextButton();
  edServer->setFocus();
}

void THQL_S_WAN_L2TP::Apply(QObject*, bool&) { KeepVpnRows(Services().setup->WanVpn); }
