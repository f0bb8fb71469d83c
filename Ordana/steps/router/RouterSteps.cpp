// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSACheckDeviceSetup.h"
#include "TSACheckInternetConnection.h"
#include "TSACheckLoginPass.h"
#include "TSADeviceSetup.h"
#include "TSAIsNeedIP.h"
#include "TSAIsNeedLoginPass.h"
#include "TSALoadChannels.h"
#include "TSASaveIP.h"
#include "TSASetInternetSettings.h"
#include "TSPVC.h"
#include "TStepAlgoritmDeviceSearch.h"
#include "TStepIPaddress.h"
#include "TStepLoginPassword.h"
#include "TSAIsNeedDevicePass.h"
#include "TSASetDevicePass.h"
#include "TStepDevicePass.h"
#include "TStepModemPassword.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
    STEP_ROW(TSAIsNeedLoginPass),
    STEP_ROW(TSAIsNeedIP),
    STEP_ROW(TStepLoginPassword),
    STEP_ROW(TSACheckLoginPass),
    STEP_ROW(TStepIPaddress),
    STEP_ROW(TSASaveIP),
    STEP_ROW(TSACheckDeviceSetup),
    STEP_ROW(TSADeviceSetup),
    STEP_ROW(TStepAlgoritmDeviceSearch),
    STEP_ROW(TSASetInternetSettings),
    STEP_ROW(TSACheckInternetConnection),
    STEP_ROW(TStepModemPassword),
    STEP_ROW(TStepDevicePass),
    STEP_ROW(TSASetDevicePass),
    STEP_ROW(TSAIsNeedDevicePass),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
