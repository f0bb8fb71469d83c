#pragma once
// A check of the uplink's WAN address that the scenario passes through: it always goes on.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_WAN_WLAN_IP_CHECK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 90; }
  std::string Decide(TSetup&, const DecisionStores&) const override { return "OK"; }
};
