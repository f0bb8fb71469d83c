#pragma once
// The branch after the SIP operator page, by the chosen operator: its own page for an operator of
// the Betamax platform, the retail chain's card, SIPmobile, or the common SIP number page.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_CHECK_SIP_PROVIDER : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
