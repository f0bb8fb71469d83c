/*
 * Sends dialled channels to the connection page: a bridge only with PPPoA, a routed channel with
 * either PPP kind.
 */
#include "Ordana/steps/router/TSAManualIsNeedConnection.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

using manualchannel::Is;

std::string TSAManualIsNeedConnection::Decide(TSetup& state, const DecisionStores& stores) const {
  const TPVC c = manualchannel::CurrentOrEmpty(state, stores.Providers().ChannelList);
  const bool pppoa = Is(c.ENCAPSULATION, "PPPOA");
  const bool ppp = pppoa || Is(c.ENCAPSULATION, "PPPOE");
  // For example, a bridged PPPoE channel is not dialled and goes to "ManualIPaddresses".
  const bool dial = (manualchannel::IsBridge(c) && pppoa) || (manualchannel::IsRouting(c) && ppp);
  return dial ? "ManualConnection" : "ManualIPaddresses";
}
