#pragma once
// The decision on the registration kept in the registry (220), after the first reading of a
// router's HomePlug AV part: "SEC_REG_YES" when a password of the user's own is stored, the part
// has the default one and adapters are registered; else "ADD_ENCR_YES" when the part's key was
// made with the ENCRYPT buttons, "SEC_REG_NO" when not.

#include "Ordana/steps/base/DecisionStep.h"

class THQL_PW_A_MAC_LIST_CHECK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
