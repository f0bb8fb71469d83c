#pragma once
// A status step of the Wi-Fi scenario that has nothing to look at: it always goes on.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_CHECK_STATUS : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 120; }
  std::string Decide(TSetup&, const DecisionStores&) const override { return "OK"; }
};
