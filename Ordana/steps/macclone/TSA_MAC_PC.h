#pragma once
// The MAC to clone becomes the PC adapter's MAC, through which the device was found (source 0);
// "Next". Runs in service mode too.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_MAC_PC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  bool RunsInServiceMode() const override { return true; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
