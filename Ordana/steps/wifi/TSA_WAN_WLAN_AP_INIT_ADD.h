#pragma once
// Starts the set-up of a network added to an existing one: the last saved Wi-Fi settings are
// read, and the network to add starts as a WPA access point on channel 6 with a fresh name and
// the saved key.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_AP_INIT_ADD : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 225; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
