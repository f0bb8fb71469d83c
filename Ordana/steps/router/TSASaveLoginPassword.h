#pragma once
// Writes the PPP channel's login and password to the device over the session over Kestrum and
// keeps the channel file. A login the device did not take leads to "DeviceNotResponse" where the
// scenario has it; elsewhere the diagnosis follows with "DiagADSLStatus" as after a good write.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TSASaveLoginPassword : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override;
};
