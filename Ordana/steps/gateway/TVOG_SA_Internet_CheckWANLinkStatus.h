#pragma once
// Whether the gateway's WAN cable shows a link: "ON" or "OFF"; "DeviceNotPresent" without a
// login.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_Internet_CheckWANLinkStatus : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
