#pragma once
// Whether the current device still needs its password: the login was refused or no login
// prompt was recognised ("Password"), else "Next". Two step types share the rule.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_CheckIdentedDevice : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
