// The step classes of the device search and identification.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/search/TNEW_A_ADS_COM.h"
#include "Ordana/steps/search/TNEW_A_CheckDevCount.h"

namespace {

const StepFamily kSearchSteps{"search",
                              {
                                  STEP_ROW(TNEW_A_ADS_COM),
                                  STEP_ROW(TNEW_A_CheckDevCount),
                              }};
const StepFamilyRegistration kRegistered(kSearchSteps);

}  // namespace
