#pragma once
// A fixed branch of the scenario: always "ManualRegim".

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

class TAlgoritmManualEditChannel2 : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup&, const DecisionStores&) const override { return "ManualRegim"; }
};
