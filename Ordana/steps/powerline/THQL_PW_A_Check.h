#pragma once
// The first reading of a router's HomePlug AV part: the part switched on where it is off, its
// adapters listed after a switch off and on, its network password read (kept as the one it had),
// whether its key was made with the ENCRYPT buttons, and the adapters and keys the registry keeps.
// Next in every case.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW_A_Check : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
