#include "Ordana/steps/router/TSAIsNeedIP.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"

std::string TSAIsNeedIP::Decide(TSetup& state, const DecisionStores& stores) const {
  const auto& list = stores.Providers().ChannelList;
  const int32_t index = state.CurrentChannelIndex;
  if (index >= 0 && index < static_cast<int32_t>(list.size())) {
    const TPVC& channel = *list[static_cast<std::size_t>(index)];
    if (AsciiUpper(channel.MODE) == "ROUTING" && (AsciiUpper(channel.PC_DNS_STATIC) == "TRUE" ||
                                                  AsciiUpper(channel.WAN_IP_STATIC) == "TRUE"))
      return "IP addresses";
  }
  return "AlgoritmCheckUpdateMP";
}
