// The SLV family: the operating mode of the SALVANTO 4G, read and switched to the Ethernet router.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/slv/TSLV_SA_GET_MODE.h"
#include "Ordana/steps/slv/TSLV_SA_SET_MODE.h"

namespace {

const StepFamily kSlvSteps{"slv",
                           {
                               STEP_ROW(TSLV_SA_GET_MODE),
                               STEP_ROW(TSLV_SA_SET_MODE),
                           }};
const StepFamilyRegistration kRegistered(kSlvSteps);

}  // namespace
