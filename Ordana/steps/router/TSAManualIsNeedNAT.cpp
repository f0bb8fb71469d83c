#include "Ordana/steps/router/TSAManualIsNeedNAT.h"

#include "Ordana/steps/router/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

std::string TSAManualIsNeedNAT::Decide(TSetup& state) {
  return manualchannel::IsRouting(manualchannel::CurrentOrEmpty(state))
             ? "ManualNAT"
             : "AlgoritmIsNeedConnection";
}
