#pragma once
// Reads the ADSL line rates over the blocking session and routes by what the tariff needs next:
// a line that is not up, PPPoE pass-through, a tariff that skips the line checks, a routed
// tariff or a bridge.

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSADiagADSLSpeed : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // The text after the first `label` in `reply` up to the end of its line, blanks trimmed, into
  // target; false (target untouched) when the label is absent or empty.
  static bool ValueAfterLabel(const std::string& reply, const std::string& label,
                              std::string& target);

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 60; }
  int TimeOutMs() const override { return 30000; }

 private:
  // With the session closed: a routed tariff goes on, a bridge is done.
  StepResult RoutingTest();
};
