// The HQL router line's steps.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/hql/TGLOBAL_SA_CHECK_DEVICE_MODEL.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_NO_FILTER_MAC.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_STATUS_HPAV.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_STATUS_WLAN.h"
#include "Ordana/steps/hql/THQL_SA_CHECK_WLAN_SECURED.h"
#include "Ordana/steps/hql/THQL_SA_GET_STATUS.h"

namespace {

const StepFamily kHqlSteps{"hql",
                           {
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
