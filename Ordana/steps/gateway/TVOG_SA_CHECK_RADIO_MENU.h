#pragma once
// Follows the mode chosen for the gateway (or read from it): Bridge or Router.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TVOG_SA_CHECK_RADIO_MENU : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return state.BridgeMode ? "Bridge" : "Router";
  }
};
