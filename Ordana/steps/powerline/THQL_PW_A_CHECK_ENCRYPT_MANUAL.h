#pragma once
// Whether a router's HomePlug AV key was made with the ENCRYPT buttons: "Encrypt" when the part
// says its network is not in sync, else (and where there is no login) "Manual".

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW_A_CHECK_ENCRYPT_MANUAL : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  StepResult Work() override;
};
