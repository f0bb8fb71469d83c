#pragma once
// The re-check of a router's HomePlug AV part after a set-up: its adapters listed again, those
// not seen at the first reading kept as new, and the registration stored in the registry (the
// adapters, the network password, the ENCRYPT-button choice and the keys the router took). The
// outcome as CheckNewOutcome names it.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW_A_CHECK_NEW : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "NOT_FOUND"; }
  StepResult Work() override;
};
