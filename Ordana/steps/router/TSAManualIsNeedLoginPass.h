#pragma once
// PPPoA and PPPoE channels go to the provider login page; the others to the NAT decision.

#include "Ordana/steps/router/ManualDecision.h"

class TSAManualIsNeedLoginPass : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
