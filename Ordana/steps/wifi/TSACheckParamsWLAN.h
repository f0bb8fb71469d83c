#pragma once
// Checks the network name and key of the Wi-Fi settings page before they go to the device.

#include <string>

#include "Ordana/steps/base/DecisionStep.h"
#include "Ordana/steps/shared/WifiKeys.h"

class TSACheckParamsWLAN : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // The outcome for the security mode (0 WPA2, 1 WPA, 2 WEP, 3 open, 4 off), name and key, the key
  // held to the rule of the model's own Wi-Fi lines: "Next" or the name of the first fault.
  static std::string Check(int mode, const std::string& name, const std::string& key,
                           const wifikeys::KeyLines& lines);

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
