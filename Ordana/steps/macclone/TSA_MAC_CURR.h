#pragma once
// The MAC to clone becomes the clone MAC the device uses (source 1); "Next". Runs in service mode
// too.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_MAC_CURR : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  bool RunsInServiceMode() const override { return true; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
