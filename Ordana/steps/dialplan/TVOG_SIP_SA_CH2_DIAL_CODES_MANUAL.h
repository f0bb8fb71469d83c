#pragma once
// Checks the typed city code before any rule is built from it: blanks and dashes are left out
// (the plan keeps the cleaned code), then it must be digits only. The result stays in the plan
// for the manual code page to show.

#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    TVOGSIP& plan = dialpages::PlanOf(state);
    if (plan.CountryCode == 0) return "Error";  // no country chosen on the manual page
    const dialpages::TypedCode typed = dialpages::CheckTypedCode(plan.CityCode);
    plan.CityCode = typed.code;
    plan.CityCodeCheck = typed.result;
    return typed.result == 0 ? "Next" : "Error";
  }
};
