/*
 * Decides both VPN questions: the tariff's utility asks when PPTP parameters leave the server word
 * empty, and an Ethernet router asks when its PPTP or L2TP connection has no server.
 */
#include "Ordana/steps/vpnroutes/VpnDecisions.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

namespace {
constexpr int kPptp = 2, kL2tp = 3;
}

std::string TSA_IsNeedVPN::Decide(TSetup&, const DecisionStores& stores) const {
  return vpnroutes::ServerToAsk(stores.Providers().RunUtilParams) ? "yes" : "no";
}

std::string TSA_IsNeedVPN_Ethernet::Decide(TSetup& state, const DecisionStores&) const {
  const bool tunnel = state.WanType == kPptp || state.WanType == kL2tp;
  return state.WanVpn.Server.empty() && tunnel ? "yes" : "no";
}
