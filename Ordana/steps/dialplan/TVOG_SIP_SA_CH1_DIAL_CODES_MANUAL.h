#pragma once
// Whether the user types the city code instead of choosing the city from the lists.

#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return dialpages::PlanOf(state).ManualCodes ? "Manual" : "Next";
  }
};
