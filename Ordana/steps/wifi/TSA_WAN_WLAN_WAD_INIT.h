#pragma once
// Starts the set-up of a wireless bridge to another router (WAD).

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_WAD_INIT : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 225; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.WlanScanKind = false;
    state.WlanMode = 3;
    state.ManualMode = false;
    state.WlanScanOn = true;
    state.SaveWlanFile = true;
    return "Next";
  }
};
