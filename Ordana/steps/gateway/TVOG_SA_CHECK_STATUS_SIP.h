#pragma once
// Reads whether the gateway is registered with the SIP operator, for the final menu and the
// summary at exit. A gateway that cannot be reached counts as not registered.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_CHECK_STATUS_SIP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  std::string FailureOutcome() const override { return "Closed"; }
  StepResult Work() override;
};
