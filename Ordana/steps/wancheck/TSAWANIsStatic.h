#pragma once
// Whether the router's WAN port takes a fixed address.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSAWANIsStatic : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return state.WanIpSettings.Static ? "Static" : "Dynamic";
  }
};
