// The step classes of the device's own Wi-Fi network.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/wifi/TSA_ADSL_WLAN_SCAN.h"
#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"
#include "Ordana/steps/wifi/TSAIsWLANPresent.h"
#include "Ordana/steps/wifi/TSASetWLANOFF.h"
#include "Ordana/steps/wifi/TSAWLANsetup.h"
#include "Ordana/steps/wifi/TStepWLAN.h"
#include "Ordana/steps/wifi/TStepWLANsetup.h"

namespace {

const StepFamily kWifiSteps{"wifi",
                            {
                                STEP_ROW(TSA_ADSL_WLAN_SCAN),
                                STEP_ROW(TSASetWLANOFF),
                                STEP_ROW(TSAIsWLANPresent),
                                STEP_ROW(TStepWLAN),
                                STEP_ROW(TStepWLANsetup),
                                STEP_ROW(TSAWLANsetup),
                                STEP_ROW(TSACheckParamsWLAN),
                            }};
const StepFamilyRegistration kRegistered(kWifiSteps);

}  // namespace
