#pragma once
// Polls the WAN address of every channel over the event-driven session, in rounds; a reply
// that carries a usable address ends the check with success.

#include <string>

#include "Ordana/steps/base/EventConsoleAction.h"
#include "Ordana/steps/router/ChannelRounds.h"

class TSACheckWANIP : public EventConsoleAction {
 public:
  using EventConsoleAction::EventConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 80; }
  // Without an answer no WAN address can be seen: as when the rounds run out.
  std::string NoAnswerOutcome() const override { return "AlgoritmDiagTraceDial"; }

 private:
  void Poll();
  void OnFinish();
  void OnValues(bool found);

  diag::ChannelRounds rounds_;
};
