#pragma once
// Starts the set-up of a router that takes its Internet connection from a provider's Wi-Fi
// network: the survey looks for the tariff's network by itself.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_INIT : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 225; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.WlanScanKind = true;
    state.WlanMode = 2;
    state.ManualMode = false;
    state.WlanScanOn = true;
    state.SaveWlanFile = true;
    state.WifiUplinkMode = true;
    return "Next";
  }
};
