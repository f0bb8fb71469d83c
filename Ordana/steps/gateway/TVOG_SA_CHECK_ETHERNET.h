#pragma once
// Finds the gateway again on the PC's interface toward it by its MAC, after it may have changed
// its address: On, the device record following it to the address found, or Off.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_CHECK_ETHERNET : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 20; }
  std::string FailureOutcome() const override { return "Off"; }
  StepResult Work() override;
};
