#pragma once
// The decision on the encryption kept in the registry (222): "Yes" when the registry says the
// network is encrypted; else "No", with the stored network password taken into the state.

#include "Ordana/steps/base/DecisionStep.h"

class THQL_PW_A_CHECK_REG_ENCRYPT : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
