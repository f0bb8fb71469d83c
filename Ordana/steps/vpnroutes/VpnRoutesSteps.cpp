// The VPN tariff family: the questions whether the VPN server is still to be typed, its pages,
// and the set-up of the provider's routes and utility.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/vpnroutes/TSA_IsNeedVPN.h"
#include "Ordana/steps/vpnroutes/TSA_IsNeedVPN_Ethernet.h"
#include "Ordana/steps/vpnroutes/TSA_UTIL.h"
#include "Ordana/steps/vpnroutes/TSA_VPN_ETHERNET.h"
#include "Ordana/steps/vpnroutes/TS_VPN.h"

namespace {

const StepFamily kVpnRoutesSteps{"vpnroutes",
                                 {
                                     STEP_ROW(TSA_IsNeedVPN),
                                     STEP_ROW(TS_VPN),
                                     STEP_ROW(TSA_UTIL),
                                     STEP_ROW(TSA_IsNeedVPN_Ethernet),
                                     STEP_ROW(TSA_VPN_ETHERNET),
                                 }};
const StepFamilyRegistration kRegistered(kVpnRoutesSteps);

}  // namespace
