#pragma once
// Whether the final menu offers the MAC filter's branch: the provider's tariff says the router
// needs no MAC filter set up, and the set-up took the provider's data rather than hand-typed ones.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class THQL_SA_CHECK_NO_FILTER_MAC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return state.MacFilter != 0 && !state.ManualMode ? "NO_FILTER_MAC" : "FILTER_MAC";
  }
};
