#pragma once
// Whether the provider needs the WAN MAC cloned: "No" for a provider known to bind no MAC to its
// contracts (Ufanet in Уфа) when the user chose it from the list, "Yes" otherwise.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IS_NEED_CLONE_MAC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
