#pragma once
// Writes the WAN MAC the gateway clones: the clone MAC chosen (CloneMac, written with ":" in
// place of "-"), unless the gateway clones that MAC already; twelve zeros, however written,
// switch cloning off. Nothing chosen: the gateway is not asked. The session is left on every
// path.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_WAN_CLONE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
