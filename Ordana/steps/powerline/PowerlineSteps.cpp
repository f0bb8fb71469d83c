// The powerline family: the bridge's key page, its check, its powerline restart and key write,
// and the stores its steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/TPW_A_Check.h"
#include "Ordana/steps/powerline/TPW_A_CheckDAK.h"
#include "Ordana/steps/powerline/TPW_A_Setup.h"
#include "Ordana/steps/powerline/TPW_ListDAK.h"

namespace {

const StepFamily kPowerlineSteps{"powerline",
                                 {
                                     STEP_ROW(TPW_A_Check),
                                     STEP_ROW(TPW_ListDAK),
                                     STEP_ROW(TPW_A_Setup),
                                     STEP_ROW(TPW_A_CheckDAK),
                                 },
                                 CreatePowerlineStores};
const StepFamilyRegistration kRegistered(kPowerlineSteps);

}  // namespace
