#pragma once
// Sets the gateway's console idle time to six minutes: a second connect of three attempts when
// the first round fails. Next in every case.

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SA_SET_HOSTNAME : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
