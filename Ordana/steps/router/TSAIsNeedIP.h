#pragma once
// The head of the address loop: "IP addresses" while the current channel is a routed one with a
// fixed WAN address or DNS, else on to the firmware check.

#include "Ordana/steps/base/DecisionStep.h"

class TSAIsNeedIP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
