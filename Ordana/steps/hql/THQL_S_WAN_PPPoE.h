#pragma once

#include "Ordana/steps/hql/HqlAccountPage.h"

// PPPoE: the user, the password block, the no-WAN-address option and the service name. Records
// the kind 1 without 802.1X; leaving it also asks for the WAN address and DNS from the provider.
class THQL_S_WAN_PPPoE : public HqlAccountPage {
 public:
  using HqlAccountPage::HqlAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QCheckBox* cbNoWanIp = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
