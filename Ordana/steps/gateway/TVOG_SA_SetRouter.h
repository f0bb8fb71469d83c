#pragma once
// Switches a VOG gateway that works as a bridge back to router mode, after which it answers at
// its factory LAN address again, and forgets the management address the registry remembered
// for the bridge (also when the gateway was a router already). "CanNotFind" when the gateway
// does not answer or does not tell its mode.

#include <string>

#include "Ordana/steps/gateway/GatewayModeAction.h"

class TVOG_SA_SetRouter : public GatewayModeAction {
 public:
  using GatewayModeAction::GatewayModeAction;

 protected:
  int GaugeSeconds() const override { return 80; }
  std::string FailureOutcome() const override { return "CanNotFind"; }
  StepResult Work() override;
};
