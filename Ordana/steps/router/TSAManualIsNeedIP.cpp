/*
 * Judges the current manual channel, or an empty channel when none is current, with
 * manualchannel::IsBridge.
 */
#include "Ordana/steps/router/TSAManualIsNeedIP.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

std::string TSAManualIsNeedIP::Decide(TSetup& state, const DecisionStores& stores) const {
  return manualchannel::IsBridge(
             manualchannel::CurrentOrEmpty(state, stores.Providers().ChannelList))
             ? "Skip"
             : "ManualIPaddresses";
}
