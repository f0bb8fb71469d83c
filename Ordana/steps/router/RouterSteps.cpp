// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSACheckPath.h"
#include "TSADiag.h"
#include "TSALoadChannels.h"
#include "TSPVC.h"
#include "TStepPath.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
    STEP_ROW(TStepPath),
    STEP_ROW(TSACheckPath),
    STEP_ROW(TSADiag),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
