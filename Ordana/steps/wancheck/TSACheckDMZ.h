#pragma once
// Whether the DMZ page is shown: for a model with a DMZ, when the tariff has fewer than two
// channels or needs static routes. Otherwise the DMZ stays off.

#include "Ordana/steps/base/DecisionStep.h"

class TSACheckDMZ : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
