// The step classes of the WAN MAC clone: the link and clone checks, the MAC choice and page, the
// clone write and the provider rules around them.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/macclone/MacCloneStores.h"
#include "Ordana/steps/macclone/THQL_SA_CHECK_MAC.h"
#include "Ordana/steps/macclone/TSA_CHECK_WAN_LINK_STATUS.h"
#include "Ordana/steps/macclone/TSA_GET_CHECK_MAC.h"
#include "Ordana/steps/macclone/TSA_IS_NEED_CLONE_MAC.h"
#include "Ordana/steps/macclone/TSA_MAC_000000000000.h"
#include "Ordana/steps/macclone/TSA_MAC_CURR.h"
#include "Ordana/steps/macclone/TSA_MAC_PC.h"
#include "Ordana/steps/macclone/TSA_WAN_CLONE.h"
#include "Ordana/steps/macclone/TS_WAN_MAC.h"

namespace {

const StepFamily kMacCloneSteps{"macclone",
                                {
                                    STEP_ROW(TSA_WAN_CLONE),
                                    STEP_ROW(TSA_CHECK_WAN_LINK_STATUS),
                                    STEP_ROW(TSA_GET_CHECK_MAC),
                                    STEP_ROW(TSA_MAC_000000000000),
                                    STEP_ROW(TSA_MAC_CURR),
                                    STEP_ROW(TS_WAN_MAC),
                                    STEP_ROW(TSA_MAC_PC),
                                    STEP_ROW(TSA_IS_NEED_CLONE_MAC),
                                    STEP_ROW(THQL_SA_CHECK_MAC),
                                },
                                CreateMacCloneStores};
const StepFamilyRegistration kRegistered(kMacCloneSteps);

}  // namespace
