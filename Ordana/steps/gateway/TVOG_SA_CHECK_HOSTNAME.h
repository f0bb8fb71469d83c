#pragma once
// Whether the gateway's console idle time is six minutes already (Changed) or still needs
// setting (NotChanged, also when the gateway does not answer).

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_CHECK_HOSTNAME : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "NotChanged"; }
  StepResult Work() override;
};
