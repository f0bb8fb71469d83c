// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSACheckUpdateMP.h"
#include "TSAGetParams.h"
#include "TSALoadChannels.h"
#include "TSAUpdateMP.h"
#include "TSPVC.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
    STEP_ROW(TSACheckUpdateMP),
    STEP_ROW(TSAUpdateMP),
    STEP_ROW(TSAGetParams),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
