#pragma once
// A bridged channel has no WAN address of its own: its address page is skipped.

#include "Ordana/steps/router/ManualDecision.h"

class TSAManualIsNeedIP : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
