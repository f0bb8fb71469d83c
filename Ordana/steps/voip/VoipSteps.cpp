// The VoIP family: no step classes yet, and the store its steps will share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip", {}, CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
