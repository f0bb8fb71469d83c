// The step classes of the device search and identification.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/search/TNEW_A_ADS_COM.h"
#include "Ordana/steps/search/TNEW_A_CheckDevCount.h"
#include "Ordana/steps/search/TNEW_IdentDevice.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"

namespace {

const StepFamily kSearchSteps{"search",
                              {
                                  STEP_ROW(TNEW_A_ADS_COM),
                                  STEP_ROW(TNEW_A_CheckDevCount),
                                  STEP_ROW(TNEW_ListDevices),
                                  STEP_ROW(TNEW_IdentDevice),
                              }};
const StepFamilyRegistration kRegistered(kSearchSteps);

}  // namespace
