// The step classes that prepare or finish an Internet set-up: the provider preset, the PPPoE
// pass-through and the factory reset of the 720 line.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/presetup/TSAIsNeedProvider.h"
#include "Ordana/steps/presetup/TSA_BEFORE_INTERNET_SETUP_720.h"
#include "Ordana/steps/presetup/TSA_PPPoE_pass_through.h"

namespace {

const StepFamily kPresetupSteps{"presetup",
                                {
                                    STEP_ROW(TSAIsNeedProvider),
                                    STEP_ROW(TSA_PPPoE_pass_through),
                                    STEP_ROW(TSA_BEFORE_INTERNET_SETUP_720),
                                }};
const StepFamilyRegistration kRegistered(kPresetupSteps);

}  // namespace
