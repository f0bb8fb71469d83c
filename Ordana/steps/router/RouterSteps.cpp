// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSALoadChannels.h"
#include "TSAIsNeedDevicePass.h"
#include "TSASetDevicePass.h"
#include "TSPVC.h"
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
    STEP_ROW(TStepModemPassword),
    STEP_ROW(TStepDevicePass),
    STEP_ROW(TSASetDevicePass),
    STEP_ROW(TSAIsNeedDevicePass),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
