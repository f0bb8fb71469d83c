#pragma once
// A routed channel goes to the NAT page; any other to the connection decision.

#include "Ordana/steps/base/DecisionStep.h"

class TSAManualIsNeedNAT : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
