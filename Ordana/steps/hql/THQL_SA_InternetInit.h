#pragma once
// Reads which MAC the HQL router's WAN port uses now, in its dialect: the R-720W's "wan clone ?"
// (which also proposes the PC adapter's MAC as the clone), the SALVANTO family's clone status,
// the ordinary routers' MAC display. 802.1X is off until its page says otherwise.

#include "Ordana/steps/hql/HqlWanMacAction.h"

class THQL_SA_InternetInit : public HqlWanMacAction {
 public:
  using HqlWanMacAction::HqlWanMacAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
