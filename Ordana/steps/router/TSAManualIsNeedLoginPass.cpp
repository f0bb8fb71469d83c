/*
 * Tests the encapsulation of the current manual channel, or of an empty channel when none is
 * current, through manualchannel::Is.
 */
#include "Ordana/steps/router/TSAManualIsNeedLoginPass.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

using manualchannel::Is;

std::string TSAManualIsNeedLoginPass::Decide(TSetup& state, const DecisionStores& stores) const {
  const TPVC c = manualchannel::CurrentOrEmpty(state, stores.Providers().ChannelList);
  return Is(c.ENCAPSULATION, "PPPOA") || Is(c.ENCAPSULATION, "PPPOE") ? "ManualLoginPassword"
                                                                      : "AlgoritmManualIsNeedNAT";
}
