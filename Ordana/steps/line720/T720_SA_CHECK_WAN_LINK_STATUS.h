#pragma once
// Whether the R-720W's WAN cable shows a link: "ON" or "OFF"; "DeviceNotPresent" without a login
// or an answer.

#include "Ordana/steps/base/ConsoleAction.h"

class T720_SA_CHECK_WAN_LINK_STATUS : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;
};
