// The VoIP family: the SIP operator and account pages with their branch, the SIP adapter's set-up,
// diagnosis and password, and the store its steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TSASIPDiag.h"
#include "Ordana/steps/voip/TSASIPSetup.h"
#include "Ordana/steps/voip/TSASetDevicePassSIP.h"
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
                                STEP_ROW(TSASIPSetup),
                                STEP_ROW(TSASIPDiag),
                                STEP_ROW(TSASetDevicePassSIP),
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
