#include "TSAIsNeedDevicePass.h"

#include <stdexcept>

#include "TDev.h"
#include "TSetup.h"

StepResult TSAIsNeedDevicePass::Work() {
  if (Services().serviceMode()) return StepResult::None();
  const TSetup& state = *Services().setup;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return StepResult::Outcome(state.CurrentDevice->Password == state.FactoryPassword ? "Next" : "Skip");
}
