#pragma once
// Decides whether the identified device gets a firmware update before its set-up: an unknown
// model is not supported; an update runs when the firmware folders are there and either the
// user chose one or the device's firmware is out of date.

#include "Ordana/steps/base/DecisionStep.h"

class TSACheckUpdateMP : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 10; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
