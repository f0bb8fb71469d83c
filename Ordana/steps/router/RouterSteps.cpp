// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSALoadChannels.h"
#include "TSPVC.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
