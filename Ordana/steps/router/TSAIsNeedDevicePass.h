#pragma once
// Whether the scenario asks for a new device password: only while the device still has the
// factory one.

#include "Ordana/steps/base/DecisionStep.h"

class TSAIsNeedDevicePass : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
  // Without a device there is no password to change.
  std::string FailureOutcome() const override { return "Skip"; }
};
