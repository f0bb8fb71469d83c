#pragma once
// Whether the device forwards ports (163): "ON" when its record says so, else "OFF".

#include "Ordana/steps/base/DecisionStep.h"

class TPFA_CHECK_DEVICE : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
