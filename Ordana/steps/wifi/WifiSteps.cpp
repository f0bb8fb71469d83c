// The step classes of the device's own Wi-Fi network.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/wifi/TSA_ADSL_WLAN_SCAN.h"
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
#include "Ordana/steps/wifi/TS_WAN_WLAN_List_New.h"
#include "Ordana/steps/wifi/TStepSelectSSID.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_INIT_ADD.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_INIT_NEW.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_NEW_OR_ADD.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_STATUS.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_INIT.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_IP_CHECK.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_KEY_CHECK.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_GATE_SETUP.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_SETUP.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_WAD_INIT.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_WAD_CHECK.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_IP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_Key.h"
#include "Ordana/steps/wifi/TSA_WAN_PPPOE_PPTP.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_VPN.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_NONE.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_8021X.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_L2TP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_PPPoE.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_PPTP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_AP_NUM.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_SETUP.h"

namespace {

// Every step class of the Wi-Fi family, one STEP_ROW per class, gathered under the family name
// "wifi". The table is a namespace-scope constant in an unnamed namespace, so nothing outside this
// file names it; it reaches the rest of the program only through the registration object below.
const StepFamily kWifiSteps{"wifi",
                            {
                                STEP_ROW(TSA_ADSL_WLAN_SCAN),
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
                                STEP_ROW(TS_WAN_WLAN_Key),
                                STEP_ROW(TSA_WAN_WLAN_KEY_CHECK),
                                STEP_ROW(TS_WAN_WLAN_IP),
                                STEP_ROW(TSA_WAN_WLAN_CHECK_IP),
                                STEP_ROW(TSA_WAN_WLAN_IP_CHECK),
                                STEP_ROW(TSA_WAN_WLAN_AP_INIT_NEW),
                                STEP_ROW(TSA_WAN_WLAN_AP_INIT_ADD),
                                STEP_ROW(TSA_WAN_WLAN_INIT),
                                STEP_ROW(TSA_WAN_WLAN_WAD_INIT),
                                STEP_ROW(TSA_WAN_WLAN_AP_NEW_OR_ADD),
                                STEP_ROW(TSA_WAN_WLAN_CHECK_STATUS),
                                STEP_ROW(TS_WAN_WLAN_PPPoE),
                                STEP_ROW(TS_WAN_WLAN_PPTP),
                                STEP_ROW(TS_WAN_WLAN_L2TP),
                                STEP_ROW(TS_WAN_WLAN_8021X),
                                STEP_ROW(TSA_WAN_WLAN_CHECK_VPN),
                                STEP_ROW(TSA_WAN_PPPOE_PPTP),
                                STEP_ROW(TSA_WAN_WLAN_NONE),
                                STEP_ROW(TS_WAN_WLAN_AP_NUM),
                                STEP_ROW(TSA_WAN_WLAN_AP_SETUP),
                                STEP_ROW(TSA_WAN_WLAN_SETUP),
                                STEP_ROW(TSA_WAN_WLAN_GATE_SETUP),
                                STEP_ROW(TSA_WAN_WLAN_WAD_CHECK),
                            }};
// Exists only for its constructor, which receives the table. Both objects are in this one file and
// kWifiSteps is defined first, so the table is fully built before kRegistered's constructor runs.
// Across files the order of such initialisation is unspecified, so the table has to stay in the
// same file as its registration and above it.
const StepFamilyRegistration kRegistered(kWifiSteps);

}  // namespace
