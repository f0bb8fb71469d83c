#pragma once
// Checks the name and key of the chosen Wi-Fi network (the key page's record) before any of it
// goes to the device. Every key that goes out is checked, whatever its kind, and every name.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_KEY_CHECK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
