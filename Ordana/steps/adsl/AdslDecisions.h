#pragma once
// The ADSL branch decisions: whether the model takes both annexes (the user then chooses one),
// and whether the current channel's VPI/VCI is to be typed by the user.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IsNeedAnnex : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};

class TSA_IS_NEED_GET_VPI_VCI : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
