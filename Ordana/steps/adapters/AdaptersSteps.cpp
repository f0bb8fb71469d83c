// The step classes of the PC adapter checks and the LAN address move.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/adapters/TETH_SA_SET_LAN_IP.h"
#include "Ordana/steps/adapters/TNEW_A_CHECK_ADAPTERS.h"
#include "Ordana/steps/adapters/TNEW_A_CHECK_WIFI_ADAPTERS.h"

namespace {

const StepFamily kAdaptersSteps{"adapters",
                                {
                                    STEP_ROW(TNEW_A_CHECK_ADAPTERS),
                                    STEP_ROW(TNEW_A_CHECK_WIFI_ADAPTERS),
                                    STEP_ROW(TETH_SA_SET_LAN_IP),
                                }};
const StepFamilyRegistration kRegistered(kAdaptersSteps);

}  // namespace
