#pragma once
// Readies the gateway for its Internet set-up: a gateway working as a bridge is switched back to
// router mode (it restarts at its factory address, which the device record follows; one slow to
// come back is tried again a few times) and the bridge's remembered address is forgotten, then the
// WAN MAC it clones now is read into CheckMac (empty when it clones none).

#include "Ordana/steps/gateway/GatewayModeAction.h"

class TVOG_SA_Internet_Init : public GatewayModeAction {
 public:
  using GatewayModeAction::GatewayModeAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;

 private:
  // False when the step is to stop during the restart.
  bool LeaveBridge(KestrumConsole& console);
  // Reads the clone MAC and leads on ("Next").
  StepResult ReadClone(KestrumConsole& console);
};
