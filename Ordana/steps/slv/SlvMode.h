#pragma once
// The operating mode of the SALVANTO 4G: the Internet set-up needs its Ethernet router mode. The
// mode is read from "sys status" and switched with "sys mode gateway". Only that model has modes.

#include "Ordana/steps/base/ConsoleAction.h"

// Reads the mode: "ChangeMode" when the SALVANTO 4G works in another mode, else "Next" (any
// other model, the right mode, or a router that does not answer, which is taken to be right).
class TSLV_SA_GET_MODE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;
};

// Switches the router to its Ethernet router mode and applies it; "Next" also when the router did
// not answer (the log says so).
class TSLV_SA_SET_MODE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;
};
