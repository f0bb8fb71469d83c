#pragma once
// Whether the tariff needs the PPP login page: "LoginPassword" when its utility or one of its
// channels uses PPP.

#include "Ordana/steps/base/DecisionStep.h"

class TSAIsNeedLoginPass : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
