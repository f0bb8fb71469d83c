#pragma once
// A routed channel goes to the NAT page; any other to the connection decision.

#include "Ordana/steps/router/ManualDecision.h"

class TSAManualIsNeedNAT : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
