#pragma once
// The third generation's network password read from the part (243): "Opend" with the default
// password, "Secured" with another, the dialog's mode set to match.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW3_A_READ_NMK : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
