#pragma once
// Whether the Wi-Fi security chosen for the router counts as secured: the two weakest choices of
// the security list (3 and 4) do not.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class THQL_SA_CHECK_WLAN_SECURED : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    return state.WlanSecurity == 3 || state.WlanSecurity == 4 ? "NOT_SECURED" : "SECURED";
  }
};
