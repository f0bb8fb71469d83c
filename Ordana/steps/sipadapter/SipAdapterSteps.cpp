// The SIP adapter family: the SIP operator and account pages with their branch, the SIP
// adapter's set-up, diagnosis and password, and the store its steps share (the SIP account file).

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "Ordana/steps/sipadapter/TSASIPDiag.h"
#include "Ordana/steps/sipadapter/TSASIPSetup.h"
#include "Ordana/steps/sipadapter/TSASetDevicePassSIP.h"
#include "Ordana/steps/sipadapter/TSA_CHECK_SIP_PROVIDER.h"
#include "Ordana/steps/sipadapter/TS_SIP_USER_LOGIN_2.h"
#include "Ordana/steps/sipadapter/TStepPhoneUserPassSIP.h"
#include "Ordana/steps/sipadapter/TStepProviderSIP.h"

namespace {

const StepFamily kSipAdapterSteps{"sipadapter",
                                  {
                                      STEP_ROW(TStepProviderSIP),
                                      STEP_ROW(TStepPhoneUserPassSIP),
                                      STEP_ROW(TSA_CHECK_SIP_PROVIDER),
                                      STEP_ROW(TS_SIP_USER_LOGIN_2),
                                      STEP_ROW(TSASIPSetup),
                                      STEP_ROW(TSASIPDiag),
                                      STEP_ROW(TSASetDevicePassSIP),
                                  },
                                  CreateSipAdapterStores};
const StepFamilyRegistration kRegistered(kSipAdapterSteps);

}  // namespace
