#pragma once
// The third generation's mode write (245): the part switched on with the chosen network password,
// stored once the part took it, or switched off.

#include "Ordana/steps/powerline/RouterPowerline.h"

class THQL_PW3_A_SET_MODE : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The password line, the password stored, the save line; true when every line was answered.
  bool SwitchOn(KestrumConsole& console);
  bool SwitchOff(KestrumConsole& console);
};
