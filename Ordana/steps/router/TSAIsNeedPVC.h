#pragma once
// Decides whether the tariff's extra channels (IPTV, VoIP) need their own ports, and marks a
// static route that both the channel and the model ask for.

#include "Ordana/steps/base/DecisionStep.h"

class TSAIsNeedPVC : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
