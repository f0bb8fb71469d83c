#pragma once
// The set-up that writes the rules back with their static leases, applies them and sums them up
// for the summary page.

#include "Ordana/steps/portforwarding/PortForwardingAction.h"

class TPFA_SETUP : public PortForwardingAction {
 public:
  using PortForwardingAction::PortForwardingAction;

 protected:
  int GaugeSeconds() const override { return 90; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;
};
