#pragma once
// The uplink needs no account: no connection kind and no 802.1X.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_NONE : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.Wan8021x = false;
    state.WanType = 0;
    return "Next";
  }
};
