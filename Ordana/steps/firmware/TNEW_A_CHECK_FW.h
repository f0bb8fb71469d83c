#pragma once
// Whether the current device's firmware is supported and whether an update is on offer: the
// model's newest firmware becomes the target and the one before it the update's image; an update
// is offered only when the program folder holds firmware images.

#include "Ordana/steps/base/DecisionStep.h"

class TNEW_A_CHECK_FW : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
