#pragma once
// The third generation's mode write (245): the part switched on with its network password, or off.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW3_A_SET_MODE : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The password line, stored once the part took it, and its save; true when both were answered.
  bool WriteNmk(KestrumConsole& console, TSetup& state);
};
