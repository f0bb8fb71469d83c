// The HQL router line: the WAN set-up (the clone MAC read and written, the connection script),
// the Internet check with its verdict, the router's own ping check, the connection pages, and the
// status reading of the final menu with its branches.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/hql/THQL_S_8021X.h"
#include "Ordana/steps/hql/THQL_S_WAN_L2TP.h"
#include "Ordana/steps/hql/THQL_S_WAN_PPPoE.h"
#include "Ordana/steps/hql/THQL_S_WAN_PPTP.h"
#include "Ordana/steps/hql/TGLOBAL_SA_CHECK_DEVICE_MODEL.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_INTERNET.h"
#include "Ordana/steps/hql/THQL_SA_CheckInternetConnection.h"
#include "Ordana/steps/hql/THQL_SA_INTERNET_SETUP.h"
#include "Ordana/steps/hql/THQL_SA_InternetInit.h"
#include "Ordana/steps/hql/THQL_SA_WAN_CLONE.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_NO_FILTER_MAC.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_STATUS_HPAV.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_STATUS_WLAN.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_WLAN_SECURED.h"
#include "Ordana/steps/hql/THQL_SA_GET_STATUS.h"

namespace {

const StepFamily kHqlSteps{"hql",
                           {
                               // The WAN set-up.
                               STEP_ROW(THQL_SA_InternetInit),
                               STEP_ROW(THQL_SA_WAN_CLONE),
                               STEP_ROW(THQL_SA_INTERNET_SETUP),
                               // The Internet check.
                               STEP_ROW(THQL_SA_CheckInternetConnection),
                               STEP_ROW(THQL_SA_CHECK_INTERNET),
                               // The connection pages.
                               STEP_ROW(THQL_S_8021X),
                               STEP_ROW(THQL_S_WAN_PPTP),
                               STEP_ROW(THQL_S_WAN_PPPoE),
                               STEP_ROW(THQL_S_WAN_L2TP),
                               // The status reading of the final menu and its branches.
                               STEP_ROW(THQL_SA_GET_STATUS),
                               STEP_ROW(THQL_SA_CHECK_NO_FILTER_MAC),
                               STEP_ROW(THQL_SA_CHECK_STATUS_WLAN),
                               STEP_ROW(TGLOBAL_SA_CHECK_DEVICE_MODEL),
                               STEP_ROW(THQL_SA_CHECK_STATUS_HPAV),
                               STEP_ROW(THQL_SA_CHECK_WLAN_SECURED),
                           }};
const StepFamilyRegistration kRegistered(kHqlSteps);

}  // namespace
