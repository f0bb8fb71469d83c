#pragma once
// Checks the bridge's network password and device keys by the bridge rule before they are
// written: the password first, then each key in order. Error leads back to the key page, which
// says what was refused (the wizard state's PowerlineCheck).

#include "Ordana/steps/base/DecisionStep.h"

class TPW_A_CheckDAK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
