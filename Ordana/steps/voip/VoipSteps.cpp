// The VoIP family: the SIP operator and account pages with their branch, and the store its steps
// share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TSA_CHECK_SIP_PROVIDER.h"
#include "Ordana/steps/voip/TS_SIP_USER_LOGIN_2.h"
#include "Ordana/steps/voip/TStepPhoneUserPassSIP.h"
#include "Ordana/steps/voip/TStepProviderSIP.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip",
                            {
                                STEP_ROW(TStepProviderSIP),
                                STEP_ROW(TStepPhoneUserPassSIP),
                                STEP_ROW(TSA_CHECK_SIP_PROVIDER),
                                STEP_ROW(TS_SIP_USER_LOGIN_2),
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
