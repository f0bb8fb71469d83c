#pragma once
// Asks for a new survey with the automatic preparation, reads the Wi-Fi settings saved last, and
// tells the R-720W (whose model record lets it survey) from the other routers: "R720W" or "NONE".

#include "Ordana/steps/base/DecisionStep.h"

class TSA_CHECK_WLAN_SCAN_TYPE : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
