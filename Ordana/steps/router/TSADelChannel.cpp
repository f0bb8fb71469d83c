#include "Ordana/steps/router/TSADelChannel.h"

#include "Ordana/steps/shared/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

std::string TSADelChannel::Decide(TSetup& state, const DecisionStores& stores) const {
  manualchannel::ChannelList& list = stores.Providers().ChannelList;
  const int index = state.CurrentChannelIndex;
  if (index > 0 && static_cast<std::size_t>(index) < list.size()) list.erase(list.begin() + index);
  // After the last row goes, the index would point past the end for every later reader.
  manualchannel::ClampIndex(state, list);
  return "ManualChannelList";
}
