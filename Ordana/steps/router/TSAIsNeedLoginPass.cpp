#include "Ordana/steps/router/TSAIsNeedLoginPass.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

using routersteps::SetGauge;
using routersteps::Upper;

StepResult TSAIsNeedLoginPass::Work() {
  SetGauge(Services(), 15);
  if (Services().setup->ServiceMode) return StepResult::None();
  if (!XMLProvider) return StepResult::Outcome("AlgirithmIsNeedIP");
  const std::string& params = XMLProvider->RunUtilParams;
  if (params.find("pppoe") != std::string::npos || params.find("pptp") != std::string::npos)
    return StepResult::Outcome("LoginPassword");
  for (const auto& channel : XMLProvider->ChannelList) {
    const std::string encapsulation = Upper(channel->ENCAPSULATION);
    if (encapsulation == "PPPOA" || encapsulation == "PPPOE")
      return StepResult::Outcome("LoginPassword");
  }
  return StepResult::Outcome("AlgirithmIsNeedIP");
}
