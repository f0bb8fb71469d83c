#pragma once
// The reading before the powerline network dialog (227): the part switched on where it was off,
// the registered adapters and keys, the adapters it lists and its network password.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW2_A_INIT : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
