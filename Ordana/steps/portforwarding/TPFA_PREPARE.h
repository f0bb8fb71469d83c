#pragma once
// The preparation that finds the home network's computers and reads the device's rules.

#include "Ordana/steps/portforwarding/PortForwardingAction.h"

class TPFA_PREPARE : public PortForwardingAction {
 public:
  using PortForwardingAction::PortForwardingAction;

 protected:
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
