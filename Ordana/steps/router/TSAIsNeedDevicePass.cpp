#include "Ordana/steps/router/TSAIsNeedDevicePass.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

StepResult TSAIsNeedDevicePass::Work() {
  if (Services().serviceMode()) return StepResult::None();
  const TSetup& state = *Services().setup;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return StepResult::Outcome(state.CurrentDevice->Password == state.FactoryPassword ? "Next"
                                                                                    : "Skip");
}
