#pragma once
// Sends the scenario down the branch of the current device's line: named models first, then the
// model's link types and interfaces. A device that fits no branch ends the chain here.

#include "Ordana/steps/base/DecisionStep.h"

struct TDevice;

class TSACheckDeviceType : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // The branch of a model record; empty when no branch fits.
  static std::string Branch(const TDevice& device);

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
