#pragma once
// Starts the set-up of a new access point: no automatic survey, the values typed on the pages,
// the radio prepared for a survey and the Wi-Fi settings file offered.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_AP_INIT_NEW : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.WlanScanKind = false;
    state.ManualMode = false;
    state.WlanMode = 0;
    state.WlanScanOn = true;
    state.SaveWlanFile = true;
    return "Next";
  }
};
