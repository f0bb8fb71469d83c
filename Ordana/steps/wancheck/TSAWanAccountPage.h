#pragma once
// The way back to the page where the WAN account was typed, for a page that asks the user to
// check the login or password: the tariff's login page (Login) when the provider's connection
// needs one; after a set-up by hand, its account page by the kind chosen (ManualPppoe,
// ManualPptp, ManualL2tp, Manual8021x); otherwise, or where the scenario gives the step no such
// way, the provider page (Provider).

#include <string>

#include "Ordana/steps/base/DecisionStep.h"

class TSAWanAccountPage : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  std::string Decide(TSetup& state, const DecisionStores&) const override;
};
