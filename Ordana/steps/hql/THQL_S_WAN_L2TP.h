#pragma once

#include "Ordana/steps/hql/HqlAccountPage.h"

// L2TP: the server, the user and the password block. Records the kind 3 without 802.1X.
class THQL_S_WAN_L2TP : public HqlAccountPage {
 public:
  using HqlAccountPage::HqlAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;
};
