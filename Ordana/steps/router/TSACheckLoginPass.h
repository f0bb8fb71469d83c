#pragma once
// Leads from the login page into the address loop.

#include "Ordana/steps/base/DecisionStep.h"

class TSACheckLoginPass : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup&, const DecisionStores&) const override { return "AlgirithmIsNeedIP"; }
};
