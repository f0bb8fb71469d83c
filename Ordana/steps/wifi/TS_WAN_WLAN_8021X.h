#pragma once

#include "Ordana/steps/wifi/UplinkAccountPage.h"

// 802.1X: the user, the password block and the authentication, always from its first item
// (EAP-MD5, stored as 5; the others by position, 1 to 3). The account goes into the VPN account
// of the state, apart from the tariff's 802.1X login. Records the kind 0 with 802.1X.
class TS_WAN_WLAN_8021X : public UplinkAccountPage {
 public:
  using UplinkAccountPage::UplinkAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QComboBox* cbAuth = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
