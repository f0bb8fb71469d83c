// The step classes of the device's own Wi-Fi network.

#include "Ordana/engine/StepFamily.h"
#include "TSACheckParamsWLAN.h"
#include "TSAIsWLANPresent.h"
#include "TSASetWLANOFF.h"
#include "TSAWLANsetup.h"
#include "TStepWLAN.h"
#include "TStepWLANsetup.h"

namespace {

const StepFamily kWifiSteps{"wifi", {
    STEP_ROW(TSASetWLANOFF),
    STEP_ROW(TSAIsWLANPresent),
    STEP_ROW(TStepWLAN),
    STEP_ROW(TStepWLANsetup),
    STEP_ROW(TSAWLANsetup),
    STEP_ROW(TSACheckParamsWLAN),
}};
const StepFamilyRegistration kRegistered(kWifiSteps);

}  // namespace
