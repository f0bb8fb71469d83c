#pragma once
// After the provider login page of the editor: on to the NAT decision.

#include "Ordana/steps/router/ManualDecision.h"

class TSAManualCeckLoginPass : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
