#pragma once
// Checks how long the modem's console may stay idle and sets six minutes: "Secured" when the
// device already had them, "Opend" otherwise. A device that cannot be asked counts as open (its
// console was not checked). The modem is taken as a gateway bridge from here on.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TSA_ADSL_CHECK_STATUS : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 80; }
  std::string FailureOutcome() const override { return "Opend"; }
};
