// The step classes of the device branch and firmware checks.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/firmware/TNEW_A_CHECK_FW.h"
#include "Ordana/steps/firmware/TSACheckDeviceType.h"
#include "Ordana/steps/firmware/TSA_HTTP_FU.h"
#include "Ordana/steps/firmware/TSA_IS_NEED_FU.h"
#include "Ordana/steps/firmware/TStepWeb2Radio.h"

namespace {

// Lists the five step classes of the device branch and firmware checks under the family name
// "firmware", one STEP_ROW each.
const StepFamily kFirmwareSteps{"firmware",
                                {
                                    STEP_ROW(TSACheckDeviceType),
                                    STEP_ROW(TSA_HTTP_FU),
                                    STEP_ROW(TSA_IS_NEED_FU),
                                    STEP_ROW(TStepWeb2Radio),
                                    STEP_ROW(TNEW_A_CHECK_FW),
                                }};
// A namespace-scope object constructed during static initialisation, after kFirmwareSteps above it
// in this file, so its constructor gets the finished family without a call from elsewhere.
const StepFamilyRegistration kRegistered(kFirmwareSteps);

}  // namespace
