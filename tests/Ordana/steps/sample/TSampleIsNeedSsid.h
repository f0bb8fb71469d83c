#pragma once
// The sample decision: whether the page that asks for the Wi-Fi network name is needed. A new
// decision copies it whole: one rule in Decide, the stores (never a session) when the rule needs
// one, and the outcomes the scenario gives its type.

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

class TSampleIsNeedSsid : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
