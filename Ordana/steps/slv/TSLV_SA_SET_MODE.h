#pragma once
// Switches the SALVANTO 4G to its Ethernet router mode (see SlvConsole.h).

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

// Switches the router to its Ethernet router mode and applies it: "Next" once it took both lines,
// "DeviceNotResponse" when it did not answer them (where the scenario lacks it, "Next").
class TSLV_SA_SET_MODE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;

 private:
  // The router left the switch unanswered: logged, and the page that says so named.
  StepResult NoAnswer(const std::string& why);
};
