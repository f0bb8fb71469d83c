// The step classes of the Ethernet routers' WAN addressing, DMZ choice and Internet check.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/wancheck/TSACheckDMZ.h"
#include "Ordana/steps/wancheck/TSACheckInternetConnectionWAN.h"
#include "Ordana/steps/wancheck/TSAWANIsNeedLoginPassword.h"
#include "Ordana/steps/wancheck/TSAWANIsStatic.h"
#include "Ordana/steps/wancheck/TSAWanAccountPage.h"
#include "Ordana/steps/wancheck/TSA_WAN_CHECK_INTERNET.h"
#include "Ordana/steps/wancheck/TStepDMZ.h"
#include "Ordana/steps/wancheck/TStepWAN_IP.h"

namespace {

// Groups the steps for the DMZ, WAN addressing, account page and Internet check under the name
// wancheck, with one row per class.
const StepFamily kWanCheckSteps{"wancheck",
                                {
                                    STEP_ROW(TSACheckInternetConnectionWAN),
                                    STEP_ROW(TStepDMZ),
                                    STEP_ROW(TSACheckDMZ),
                                    STEP_ROW(TSAWANIsStatic),
                                    STEP_ROW(TStepWAN_IP),
                                    STEP_ROW(TSAWANIsNeedLoginPassword),
                                    STEP_ROW(TSAWanAccountPage),
                                    STEP_ROW(TSA_WAN_CHECK_INTERNET),
                                }};
// Registration happens by building a namespace-scope object, so it runs during static
// initialisation and needs no call. The anonymous namespace keeps both objects private to this
// file.
const StepFamilyRegistration kRegistered(kWanCheckSteps);

}  // namespace
