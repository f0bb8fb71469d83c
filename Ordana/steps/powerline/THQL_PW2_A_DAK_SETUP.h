#pragma once
// The registration of one adapter's key typed on the add page of the powerline network dialog
// (231): checked, written with a second try, and kept with the registered keys once taken.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW2_A_DAK_SETUP : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 30; }
  // A key that could not be stored goes back to the add page for another try.
  std::string FailureOutcome() const override { return "Error"; }
  StepResult Work() override;
};
