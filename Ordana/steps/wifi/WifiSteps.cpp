// The step classes of the device's own Wi-Fi network.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"
#include "Ordana/steps/wifi/TSAIsWLANPresent.h"
#include "Ordana/steps/wifi/TSASetWLANOFF.h"
#include "Ordana/steps/wifi/TSAWLANsetup.h"
#include "Ordana/steps/wifi/TStepWLAN.h"
#include "Ordana/steps/wifi/TStepWLANsetup.h"
#include "Ordana/steps/wifi/TSA_CHECK_WIFI_SSID.h"
#include "Ordana/steps/wifi/TSA_CHECK_WLAN_SCAN_TYPE.h"
#include "Ordana/steps/wifi/TSA_SET_FLAG_WLAN_SCAN_ON.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_Scan.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_List.h"
#include "Ordana/steps/wifi/TStepSelectSSID.h"

namespace {

const StepFamily kWifiSteps{"wifi",
                            {
                                STEP_ROW(TSASetWLANOFF),
                                STEP_ROW(TSAIsWLANPresent),
                                STEP_ROW(TStepWLAN),
                                STEP_ROW(TStepWLANsetup),
                                STEP_ROW(TSAWLANsetup),
                                STEP_ROW(TSACheckParamsWLAN),
                                STEP_ROW(TSA_WAN_WLAN_Scan),
                                STEP_ROW(TS_WAN_WLAN_List),
                                STEP_ROW(TS_WAN_WLAN_List_New),
                                STEP_ROW(TSA_SET_FLAG_WLAN_SCAN_ON),
                                STEP_ROW(TSA_CHECK_WLAN_SCAN_TYPE),
                                STEP_ROW(TSA_CHECK_WIFI_SSID),
                                STEP_ROW(TStepSelectSSID),
                            }};
const StepFamilyRegistration kRegistered(kWifiSteps);

}  // namespace
