#pragma once
// Reads the ADSL line rates over the blocking session and routes by what the tariff needs next:
// a line that is not up, PPPoE pass-through, a tariff that skips the line checks, a routed
// tariff or a bridge.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TSADiagADSLSpeed : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  // The text after the first `label` in `reply` up to the end of its line, blanks trimmed, into
  // target; false (target untouched) when the label is absent or empty.
  static bool ValueAfterLabel(const std::string& reply, const std::string& label,
                              std::string& target);

 protected:
  StepResult Work() override;

 private:
  StepResult RoutingTest();
};
