#include "TSAManualIsNeedIP.h"

#include "ManualChannels.h"
#include "Ordana/device/TXMLProvider.h"

std::string TSAManualIsNeedIP::Decide(TSetup& state) {
  return manualchannel::IsBridge(manualchannel::CurrentOrEmpty(state)) ? "Skip"
                                                                       : "ManualIPaddresses";
}
