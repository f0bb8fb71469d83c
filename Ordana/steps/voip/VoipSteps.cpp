// The VoIP family: the SIP adapter's set-up, diagnosis and password, and the store its steps
// share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TSASIPDiag.h"
#include "Ordana/steps/voip/TSASIPSetup.h"
#include "Ordana/steps/voip/TSASetDevicePassSIP.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip",
                            {
                                STEP_ROW(TSASIPSetup),
                                STEP_ROW(TSASIPDiag),
                                STEP_ROW(TSASetDevicePassSIP),
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
