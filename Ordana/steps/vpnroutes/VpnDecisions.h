#pragma once
// The VPN tariff's questions: whether the tariff's PPTP utility still needs the VPN server typed
// (its fourth parameter left empty), and whether an Ethernet router's PPTP or L2TP connection
// still lacks its server.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_IsNeedVPN : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};

class TSA_IsNeedVPN_Ethernet : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
