/*
 * Picks the PPP login page when the tariff's utility parameters or any channel's encapsulation
 * names a PPP kind.
 */
#include "Ordana/steps/router/TSAIsNeedLoginPass.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TextCase.h"

std::string TSAIsNeedLoginPass::Decide(TSetup&, const DecisionStores& stores) const {
  const TXMLProvider& providers = stores.Providers();
  const std::string& params = providers.RunUtilParams;
  // A case-sensitive substring test, so only the lower-case words match here.
  if (params.find("pppoe") != std::string::npos || params.find("pptp") != std::string::npos)
    return "LoginPassword";
  for (const auto& channel : providers.ChannelList) {
    // Upper-cased first, so "PPPoE" and "pppoa" match alike.
    const std::string encapsulation = AsciiUpper(channel->ENCAPSULATION);
    if (encapsulation == "PPPOA" || encapsulation == "PPPOE") return "LoginPassword";
  }
  return "AlgirithmIsNeedIP";
}
