#pragma once
// Ends the event-driven console session before a new device search ("sys quit", then closed).

#include "Ordana/steps/base/ConsoleStep.h"

class TStepAlgoritmDeviceSearch : public ConsoleStep {
 public:
  using ConsoleStep::ConsoleStep;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 160; }
};
