#pragma once
// Switches the SALVANTO 4G to its Ethernet router mode (see SlvConsole.h).

#include "Ordana/steps/base/ConsoleAction.h"

// Switches the router to its Ethernet router mode and applies it; "Next" also when the router did
// not answer (the log says so).
class TSLV_SA_SET_MODE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;
};
