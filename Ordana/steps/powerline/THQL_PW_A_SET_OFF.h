#pragma once
// Switches a router's HomePlug AV part off. Next in every case.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW_A_SET_OFF : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
