#pragma once
// The VPN tariff's question: whether the tariff's PPTP utility still needs the VPN server typed
// (its fourth parameter left empty).

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IsNeedVPN : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
