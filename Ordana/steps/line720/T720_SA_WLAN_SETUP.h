#pragma once
// Writes the R-720W's own Wi-Fi: back to router mode, the network's name, its security with the
// key, the radio channel, the radio on, then a restart; keeps the values in WLAN.xml, fills the
// result page's summary and writes the settings text file the user asked for. Wi-Fi off (mode
// 4) only switches the radio off.

#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class T720_SA_WLAN_SETUP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The lines of the set-up for the mode (none for Wi-Fi off).
  std::vector<std::string> BuildWlanCommands(int mode) const;
  void FillSummary(int mode);
};
