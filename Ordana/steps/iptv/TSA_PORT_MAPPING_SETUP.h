#pragma once
// Writes the IPTV port chosen on the R-720W's port page to the router and restarts its WAN side,
// then gives the router time to come back. The router's dialect has no HomePlug AV side: that
// choice disables the mapping.

#include "Ordana/steps/iptv/IptvPortAction.h"

class TSA_PORT_MAPPING_SETUP : public IptvPortAction {
 public:
  using IptvPortAction::IptvPortAction;

 protected:
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
