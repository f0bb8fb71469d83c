#include "Ordana/steps/router/TSACheckVPIVCI.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

std::string TSACheckVPIVCI::Decide(TSetup& state, const DecisionStores& stores) const {
  state.ManualChannelMode = 0;
  // Without a channel there is nothing to check or to set up: back to the channel page.
  const manualchannel::ChannelList& list = stores.Providers().ChannelList;
  if (!manualchannel::Current(state, list)) return "ManualRegim";
  state.ManualChannelMode =
      manualchannel::CheckVpiVci(list, static_cast<std::size_t>(state.CurrentChannelIndex));
  return state.ManualChannelMode == 0 ? "AlgoritmManualIsNeedLoginPass" : "ManualRegim";
}
