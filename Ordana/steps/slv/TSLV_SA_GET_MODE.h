#pragma once
// Reads the SALVANTO 4G's operating mode (see SlvConsole.h).

#include "Ordana/steps/base/ConsoleAction.h"

// Reads the mode: "ChangeMode" when the SALVANTO 4G works in another mode; "AlreadyInMode" when
// it was read as the Ethernet router ("Next" where the scenario gives the step no such
// transition); else "Next" (any other model, or a router that does not answer, which is taken
// to be right).
class TSLV_SA_GET_MODE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;
};
