#include "Ordana/steps/router/TSASaveIP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
using routersteps::SetGauge;

StepResult TSASaveIP::Work() {
  if (Services().setup->ServiceMode) return StepResult::None();
  SetGauge(Services(), 15);
  ++Services().setup->CurrentChannelIndex;
  return StepResult::Outcome("AlgirithmIsNeedIP");
}
