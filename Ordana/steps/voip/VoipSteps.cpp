// The VoIP family's steps and the store they share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TVOG_SIP_PlayDialRules.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip",
                            {
                                STEP_ROW(TVOG_SIP_PlayDialRules),
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
