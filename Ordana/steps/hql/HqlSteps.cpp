// The HQL router line: the WAN set-up (the clone MAC read and written, the connection script),
// the Internet check with its verdict, the router's own ping check and the connection pages.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/hql/HqlPages.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_INTERNET.h"
#include "Ordana/steps/hql/THQL_SA_CheckInternetConnection.h"
#include "Ordana/steps/hql/THQL_SA_INTERNET_SETUP.h"
#include "Ordana/steps/hql/THQL_SA_InternetInit.h"
#include "Ordana/steps/hql/THQL_SA_WAN_CLONE.h"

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
                           }};
const StepFamilyRegistration kRegistered(kHqlSteps);

}  // namespace
