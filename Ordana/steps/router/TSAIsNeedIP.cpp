/*
 * Heads the address loop and picks the address page for the channel that the loop index points at.
 */
#include "Ordana/steps/router/TSAIsNeedIP.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/AddressLoop.h"

std::string TSAIsNeedIP::Decide(TSetup& state, const DecisionStores& stores) const {
  const auto& list = stores.Providers().ChannelList;
  const int32_t index = state.CurrentChannelIndex;
  // An index past the list's end ends the loop: after TSASaveIP moves it beyond the last channel,
  // the step goes on to the firmware check.
  if (index >= 0 && index < static_cast<int32_t>(list.size()) &&
      addressloop::Asks(*list[static_cast<std::size_t>(index)]))
    return "IP addresses";
  return "AlgoritmCheckUpdateMP";
}
