#pragma once
// Checks the ATM address of the edited channel; an error goes back to the channel page with its
// code.

#include "Ordana/steps/base/DecisionStep.h"

class TSACheckVPIVCI : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 1; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
