#pragma once

#include "Ordana/steps/wifi/UplinkAccountPage.h"

// PPPoE: the user, the password block, the service name with the box that enables it, and the
// safe mode. Records the kind 1 (no 802.1X).
class TS_WAN_WLAN_PPPoE : public UplinkAccountPage {
 public:
  using UplinkAccountPage::UplinkAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QCheckBox* cbSafeMode = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
