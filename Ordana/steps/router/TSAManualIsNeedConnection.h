#pragma once
// PPP channels go to the connection-kind page; the others to the WAN address page.

#include "Ordana/steps/base/DecisionStep.h"

class TSAManualIsNeedConnection : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
