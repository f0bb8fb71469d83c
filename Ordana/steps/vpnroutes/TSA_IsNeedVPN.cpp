/*
 * Answers "yes" when the tariff's utility parameters leave the PPTP server to be asked.
 */
#include "Ordana/steps/vpnroutes/TSA_IsNeedVPN.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/steps/vpnroutes/VpnRoutes.h"

std::string TSA_IsNeedVPN::Decide(TSetup&, const DecisionStores& stores) const {
  return vpnroutes::ServerToAsk(stores.Providers().RunUtilParams) ? "yes" : "no";
}
