#pragma once
// Asks for a new survey of the air without the preparation commands.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_SET_FLAG_WLAN_SCAN_ON : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.WlanScanAgain = true;
    state.WlanScanOn = false;
    return "Next";
  }
};
