#pragma once
// Whether the gateway's calls all go over the Internet (SIP): local and long-distance calls both
// routed to the Internet with no reserve line; otherwise the city line takes part (PSTN).

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SA_CHECK_PSTN_CALL : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    const TVOGSIP& plan = dialpages::PlanOf(state);
    const bool internetOnly =
        plan.LocalRoute == 1 && plan.LongRoute == 1 && !plan.LocalReserve && !plan.LongReserve;
    return internetOnly ? "SIP" : "PSTN";
  }
};
