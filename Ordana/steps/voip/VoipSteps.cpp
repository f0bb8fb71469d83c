// The VoIP family's steps and the store they share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_IsNeedDialRules.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_SETUP_DIAL_RULES.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip",
                            {
                                // The outgoing-call policies.
                                STEP_ROW(TVOG_SIP_SA_IsNeedDialRules),
                                STEP_ROW(TVOG_SIP_SA_SETUP_DIAL_RULES),
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
