#pragma once
// Polls the state of the PPP channel over the event-driven session, 5 s apart and at most 24
// times in each run of the step.

#include <string>

#include "Ordana/steps/base/EventConsoleAction.h"

class TSADiagChannelStatus : public EventConsoleAction {
 public:
  using EventConsoleAction::EventConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 140; }
  // Without an answer the channel state is unknown: as when the polls run out.
  std::string NoAnswerOutcome() const override { return "ACheckInternetConnection"; }

 private:
  void Poll();
  void OnValues();

  int limit_ = 24;
  int channel_ = 0;
  int polls_ = 0;
};
