#pragma once
// Dials the PPP channel over the event-driven session and classifies the device's answer by
// the dial-failure labels.

#include "Ordana/steps/base/EventConsoleAction.h"

class TSADiagTraceDial : public EventConsoleAction {
 public:
  using EventConsoleAction::EventConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
  // Without an answer the dial cannot be judged: the Internet check decides.
  std::string NoAnswerOutcome() const override { return "CheckInternetConnection"; }

 private:
  void OnValues();
};
