// The step classes that write and check the Internet connection of Ethernet routers.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/wan/TSAStaticRouteSetup.h"

namespace {

const StepFamily kWanSteps{"wan",
                           {
                               STEP_ROW(TSAStaticRouteSetup),
                           }};
const StepFamilyRegistration kRegistered(kWanSteps);

}  // namespace
