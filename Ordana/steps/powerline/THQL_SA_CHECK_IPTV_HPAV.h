#pragma once
// Whether an IPTV port over the powerline network can work: "Off" when the router's HomePlug AV
// part is set to off (mode 2) and the IPTV port is one over the powerline (connector 5 or 6),
// else "Menu"; "DeviceNotResponse" where there is no login to the router.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_SA_CHECK_IPTV_HPAV : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
