#pragma once
// Whether the router's powerline part is switched on (232): "ON" or "OFF", the dialog's mode set
// to match.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW2_A_CHECK_ONOFF : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "OFF"; }
  StepResult Work() override;
};
