#pragma once
// Selects the newest firmware of the current model as the one the set-up works with.

#include "Ordana/steps/base/DecisionStep.h"

class TSASetSecondProductModel : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  // A model the database does not know leaves the firmware as it was.
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
