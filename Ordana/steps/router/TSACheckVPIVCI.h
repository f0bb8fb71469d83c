#pragma once
// Checks the ATM address of the edited channel; an error goes back to the channel page with its
// code.

#include "Ordana/steps/router/ManualDecision.h"

class TSACheckVPIVCI : public ManualDecision {
 public:
  using ManualDecision::ManualDecision;

 protected:
  int GaugeMax() const override { return 1; }
  std::string Decide(TSetup& state) override;
};
