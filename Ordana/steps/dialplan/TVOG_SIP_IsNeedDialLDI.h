#pragma once
// Whether the long-distance carrier pages apply: only to a country chosen from the list.

#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_IsNeedDialLDI : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return dialpages::PlanOf(state).CountryFromList ? "Yes" : "No";
  }
};
