/*
 * Judges the current manual channel, or an empty one when the index points at none, with
 * manualchannel::IsRouting.
 */
#include "Ordana/steps/router/TSAManualIsNeedNAT.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

std::string TSAManualIsNeedNAT::Decide(TSetup& state, const DecisionStores& stores) const {
  return manualchannel::IsRouting(
             manualchannel::CurrentOrEmpty(state, stores.Providers().ChannelList))
             ? "ManualNAT"
             : "AlgoritmIsNeedConnection";
}
