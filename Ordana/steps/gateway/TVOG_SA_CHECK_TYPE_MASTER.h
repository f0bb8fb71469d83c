#pragma once
// Whether the scenario goes back to the final menu (One) or through the whole set-up (All). Under
// the step names that check a change of SIP provider, a provider whose two dial codes both differ
// from the stored ones sends the user through the whole set-up again.

#include "Ordana/steps/base/DecisionStep.h"

class TVOG_SA_CHECK_TYPE_MASTER : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
