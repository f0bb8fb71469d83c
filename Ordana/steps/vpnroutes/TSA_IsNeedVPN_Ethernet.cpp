/*
 * Answers "yes" only for a PPTP or L2TP connection whose server is still empty.
 */
#include "Ordana/steps/vpnroutes/TSA_IsNeedVPN_Ethernet.h"

#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kPptp = 2, kL2tp = 3;
}

std::string TSA_IsNeedVPN_Ethernet::Decide(TSetup& state, const DecisionStores&) const {
  const bool tunnel = state.WanType == kPptp || state.WanType == kL2tp;
  return state.WanVpn.Server.empty() && tunnel ? "yes" : "no";
}
