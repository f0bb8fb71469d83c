#pragma once
// After the provider login page of the editor: on to the NAT decision.

#include "Ordana/steps/base/DecisionStep.h"

class TSAManualCeckLoginPass : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
