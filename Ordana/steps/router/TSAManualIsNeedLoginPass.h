#pragma once
// PPPoA and PPPoE channels go to the provider login page; the others to the NAT decision.

#include "Ordana/steps/base/DecisionStep.h"

class TSAManualIsNeedLoginPass : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
