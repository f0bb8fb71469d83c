#include "Ordana/steps/router/TSAIsNeedIP.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

using routersteps::SetGauge;
using routersteps::Upper;

StepResult TSAIsNeedIP::Work() {
  if (Services().setup->ServiceMode) return StepResult::None();
  SetGauge(Services(), 15);
  const int32_t index = Services().setup->CurrentChannelIndex;
  if (XMLProvider && index >= 0 && index < static_cast<int32_t>(XMLProvider->ChannelList.size())) {
    const TPVC& channel = *XMLProvider->ChannelList[index];
    if (Upper(channel.MODE) == "ROUTING" &&
        (Upper(channel.PC_DNS_STATIC) == "TRUE" || Upper(channel.WAN_IP_STATIC) == "TRUE"))
      return StepResult::Outcome("IP addresses");
  }
  return StepResult::Outcome("AlgoritmCheckUpdateMP");
}
