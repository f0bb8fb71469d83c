#pragma once
// Reads the ADSL line rates over the blocking session and routes by what the tariff needs next:
// a line that is not up, PPPoE pass-through, a tariff that skips the line checks, a routed
// tariff or a bridge.

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSADiagADSLSpeed : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 60; }
  int TimeOutMs() const override { return 30000; }

 private:
  // With the session closed: a routed tariff goes on, a bridge is done.
  StepResult RoutingTest();
};
