#pragma once

#include "Ordana/steps/hql/HqlAccountPage.h"

// 802.1X: the login and the password block. Records the kind 0 with 802.1X; the typed account
// also fills the other connection types' login and password as it is typed.
class THQL_S_8021X : public HqlAccountPage {
 public:
  using HqlAccountPage::HqlAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edLogin = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
