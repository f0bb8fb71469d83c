#pragma once
// After the carrier page: to the access-code page when its box was ticked, else on. The pause
// keeps the carrier page's rhythm (the progress panel shows for a second).

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    Services().waits->Wait(1000);
    return dialpages::PlanOf(state).AccessCodesManual ? "Manual" : "Next";
  }
};
