#pragma once
// Reads the gateway's working mode, router or bridge, once it answers after a possible reboot or
// mode change (the liveness connect), and on the way whether its dial rules are written (the
// last policy slot active with a rule writer's candidate number). The provider logo is hidden
// first, in service mode too.

#include "Ordana/steps/gateway/GatewayModeAction.h"

class TVOG_SA_CHECK_MODE_ROUTER_BRIDGE : public GatewayModeAction {
 public:
  using GatewayModeAction::GatewayModeAction;

 protected:
  bool RunsInServiceMode() const override { return true; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
