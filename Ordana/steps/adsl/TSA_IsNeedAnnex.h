#pragma once
// The ADSL branch's Annex question: whether the model takes both annexes (the user then chooses
// one).

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IsNeedAnnex : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
