#pragma once
// Follows the choice of the network list page: a new network with generated name and key, or a
// network added to an existing one.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_AP_NEW_OR_ADD : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    const bool fresh = state.WlanListChoice != 0;
    state.WlanMode = fresh ? 1 : 0;
    return fresh ? "New" : "Add";
  }
};
