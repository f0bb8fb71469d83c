/*
 * Sets the gauge to 15 s. In service mode it ends without an outcome; otherwise it leads on to
 * "AlgirithmIsNeedIP".
 */
#include "Ordana/steps/router/TSACheckLoginPass.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
using routersteps::SetGauge;

StepResult TSACheckLoginPass::Work() {
  SetGauge(Services(), 15);
  if (Services().setup->ServiceMode) return StepResult::None();
  return StepResult::Outcome("AlgirithmIsNeedIP");
}
