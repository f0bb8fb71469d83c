#include "Ordana/steps/router/TSAManualIsNeedLoginPass.h"

#include "Ordana/steps/router/ManualChannels.h"
#include "Ordana/device/store/TXMLProvider.h"

using manualchannel::Is;

std::string TSAManualIsNeedLoginPass::Decide(TSetup& state) {
  const TPVC c = manualchannel::CurrentOrEmpty(state);
  return Is(c.ENCAPSULATION, "PPPOA") || Is(c.ENCAPSULATION, "PPPOE") ? "ManualLoginPassword"
                                                                      : "AlgoritmManualIsNeedNAT";
}
