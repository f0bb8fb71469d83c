#pragma once
// Moves the address loop on to the next channel.

#include "Ordana/steps/base/DecisionStep.h"

class TSASaveIP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
