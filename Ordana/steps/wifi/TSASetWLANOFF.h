#pragma once
// Switches the device's Wi-Fi off: the model's lines go out over the event-driven console
// session, and the outcome comes once the device has answered the last of them. A failed session
// leads to "DeviceNotResponse" where the scenario has it, else to "Next".

#include "Ordana/steps/base/EventConsoleAction.h"

class TSASetWLANOFF : public EventConsoleAction {
 public:
  using EventConsoleAction::EventConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 15; }
  std::string NoAnswerOutcome() const override { return "Next"; }
};
