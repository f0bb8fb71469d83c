#pragma once
// Checks the typed long-distance and international access codes as the city code is checked:
// blanks and dashes left out (the plan keeps the cleaned codes), then digits only. The first
// fault stays in the plan for the access-code page to show.

#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    TVOGSIP& plan = dialpages::PlanOf(state);
    plan.AccessCodeCheck =
        dialpages::CheckAccessCodes(plan.LongDistanceCode, plan.InternationalCode);
    return plan.AccessCodeCheck == 0 ? "Next" : "Error";
  }
};
