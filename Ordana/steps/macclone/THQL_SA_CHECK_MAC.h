#pragma once
// Which MAC page follows: "Manual" when the device is known to clone a MAC of its own, "Device0"
// when it clones none (or the factory one) or nothing is known. Clears the powerline check's
// error kind and the WAN address check's failure note first.

#include "Ordana/steps/base/DecisionStep.h"

class THQL_SA_CHECK_MAC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
