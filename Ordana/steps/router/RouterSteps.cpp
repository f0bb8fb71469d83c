// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TSALoadChannels.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
