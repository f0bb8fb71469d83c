#pragma once
// The ADSL branch's channel question: whether the current channel's VPI/VCI is to be typed by the
// user.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IS_NEED_GET_VPI_VCI : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
