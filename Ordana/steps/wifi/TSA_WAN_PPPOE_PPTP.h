#pragma once
// Leads to the PPPoE page or to the VPN one by the connection kind the uplink's account pages
// recorded: "PPPOE" for PPPoE, "PPTP" for any other.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_PPPOE_PPTP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return state.WanType == 1 ? "PPPOE" : "PPTP";
  }
};
