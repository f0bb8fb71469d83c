#pragma once
// The MAC to clone becomes twelve zeros, which take the router back to its factory MAC (source 2);
// "Next". Runs in service mode too.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_MAC_000000000000 : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  bool RunsInServiceMode() const override { return true; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
