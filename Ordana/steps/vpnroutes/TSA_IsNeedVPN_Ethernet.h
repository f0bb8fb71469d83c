#pragma once
// The VPN question of Ethernet routers: whether the router's PPTP or L2TP connection still lacks
// its server.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IsNeedVPN_Ethernet : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
