#pragma once
// Asks the modem whether its ADSL line is up: "On" for a line that is up or still
// initializing, "Off" for one that is not up, a reply that names no state, or a device that
// cannot be reached (the session is tried once more after a pause).

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TADSL_CHECK_ADSL : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // "On" or "Off" for a line state reply; notUp is the model's text for a line that is not up.
  static std::string LineOutcome(const std::string& reply, const std::string& notUp);

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 60; }
  std::string FailureOutcome() const override { return "Off"; }
};
