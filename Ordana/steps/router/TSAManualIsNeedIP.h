#pragma once
// A bridged channel has no WAN address of its own: its address page is skipped.

#include "Ordana/steps/base/DecisionStep.h"

class TSAManualIsNeedIP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
