#pragma once
// Whether the WAN connection needs the provider's login: PPPoE, PPTP and L2TP always, plain
// Ethernet only with 802.1X.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

inline bool WanNeedsLogin(const TSetup& state) {
  const bool tunnel = state.WanType >= 1 && state.WanType <= 3;
  return tunnel || (state.WanType == 0 && state.Wan8021x);
}

class TSAWANIsNeedLoginPassword : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return WanNeedsLogin(state) ? "Next" : "Skip";
  }
};
