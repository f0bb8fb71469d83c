// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TSALoadChannels.h"
#include "TSPVC.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
