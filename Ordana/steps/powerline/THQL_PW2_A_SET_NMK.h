#pragma once
// The write after the powerline network dialog (229): the part switched off, or the chosen
// network password and the adapters' keys written and the adapters listed again.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW2_A_SET_NMK : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
