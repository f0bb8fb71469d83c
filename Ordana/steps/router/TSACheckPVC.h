#pragma once
// Whether a service's port group still needs its ports chosen by hand: a group of an extra
// channel with more than one port.

#include "Ordana/steps/base/DecisionStep.h"

class TSACheckPVC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
