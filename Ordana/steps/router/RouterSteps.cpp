// The step classes of the router set-up scenario.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TNEW_A_CheckDevCount.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
