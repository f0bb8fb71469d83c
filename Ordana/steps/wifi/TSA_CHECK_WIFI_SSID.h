#pragma once
// Looks for the networks the Wi-Fi tariff expects among those the router surveyed. One found:
// it becomes the network to join, with an address from the provider ("True"). Several: the
// wizard state lists them for the choice page ("Select"). None, or no expected names: "False".

#include "Ordana/steps/base/DecisionStep.h"

class TSA_CHECK_WIFI_SSID : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
  std::string FailureOutcome() const override { return "False"; }
};
