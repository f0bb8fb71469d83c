#pragma once
// Writes the clone MAC the scenario chose to the HQL router's WAN port: nothing when none was
// chosen, the factory MAC back for twelve zeros, else the MAC unless the router clones it
// already. The SALVANTO family speaks its own clone commands and gets a second connect. The set-up
// it leads to names the router's own static routes again (TSetup::RouterRoutesShown forgotten):
// a page that named them and was left by BACK or MENU asks again.

#include "Ordana/steps/hql/HqlWanMacAction.h"

class THQL_SA_WAN_CLONE : public HqlWanMacAction {
 public:
  using HqlWanMacAction::HqlWanMacAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
