#pragma once
// Whether the identified model has a wireless interface.

#include "Ordana/steps/base/DecisionStep.h"

class TSAIsWLANPresent : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 13; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
  // Without an identified device there is no Wi-Fi to set up.
  std::string FailureOutcome() const override { return "Absent"; }
};
