#pragma once
// Deletes the channel chosen on the channel list; the first channel always stays.

#include "Ordana/steps/base/DecisionStep.h"

class TSADelChannel : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
