// The powerline family: no step classes yet, and the stores its steps will share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/powerline/PowerlineStores.h"

namespace {

const StepFamily kPowerlineSteps{"powerline", {}, CreatePowerlineStores};
const StepFamilyRegistration kRegistered(kPowerlineSteps);

}  // namespace
