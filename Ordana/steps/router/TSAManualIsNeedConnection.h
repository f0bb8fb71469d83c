#pragma once
// PPP channels go to the connection-kind page; the others to the WAN address page.

#include "Ordana/steps/router/ManualDecision.h"

class TSAManualIsNeedConnection : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  std::string Decide(TSetup& state) override;
};
