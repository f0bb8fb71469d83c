// The powerline family: the bridge's key page, its check, its powerline restart and key write,
// the steps of routers with a HomePlug AV part with their network dialog, and the stores its
// steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/THQL_PW2_A_CHECK_ONOFF.h"
#include "Ordana/steps/powerline/THQL_PW2_A_DAK_SETUP.h"
#include "Ordana/steps/powerline/THQL_PW2_A_INIT.h"
#include "Ordana/steps/powerline/THQL_PW2_A_SET_NMK.h"
#include "Ordana/steps/powerline/THQL_PW2_DAK_ADD.h"
#include "Ordana/steps/powerline/THQL_PW2_MAIN_FORM.h"
#include "Ordana/steps/powerline/THQL_PW3_A_READ_NMK.h"
#include "Ordana/steps/powerline/THQL_PW3_A_SAVE_DAK_LIST.h"
#include "Ordana/steps/powerline/THQL_PW3_A_SAVE_DAK_LIST2.h"
#include "Ordana/steps/powerline/THQL_PW3_A_SET_MODE.h"
#include "Ordana/steps/powerline/THQL_PW3_DAK_LIST.h"
#include "Ordana/steps/powerline/THQL_PW3_SELECT_MODE.h"
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_ENCRYPT_MANUAL.h"
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_NEW.h"
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_REG_ENCRYPT.h"
#include "Ordana/steps/powerline/THQL_PW_A_Check.h"
#include "Ordana/steps/powerline/THQL_PW_A_MAC_LIST_CHECK.h"
#include "Ordana/steps/powerline/THQL_PW_A_SET_OFF.h"
#include "Ordana/steps/powerline/THQL_PW_A_Setup.h"
#include "Ordana/steps/powerline/THQL_PW_S_MAC_LIST.h"
#include "Ordana/steps/powerline/THQL_SA_CHECK_IPTV_HPAV.h"
#include "Ordana/steps/powerline/TPW_A_Check.h"
#include "Ordana/steps/powerline/TPW_A_CheckDAK.h"
#include "Ordana/steps/powerline/TPW_A_Setup.h"
#include "Ordana/steps/powerline/TPW_ListDAK.h"

namespace {

// The family's table under the same name as PowerlineStores::kFamily. It has 25 rows, one per step
// class included above: four for the bridge, nine for routers with a HomePlug AV part, six for
// their network dialog and six for the third generation's mode page and key list.
// CreatePowerlineStores is the family's store maker, so its steps share one PowerlineStores. A new
// step class needs both its include and a STEP_ROW here.
const StepFamily kPowerlineSteps{"powerline",
                                 {
                                     // The powerline bridge.
                                     STEP_ROW(TPW_A_Check),
                                     STEP_ROW(TPW_ListDAK),
                                     STEP_ROW(TPW_A_Setup),
                                     STEP_ROW(TPW_A_CheckDAK),
                                     // Routers with a HomePlug AV part.
                                     STEP_ROW(THQL_PW_A_Check),
                                     STEP_ROW(THQL_PW_A_Setup),
                                     STEP_ROW(THQL_PW_S_MAC_LIST),
                                     STEP_ROW(THQL_PW_A_MAC_LIST_CHECK),
                                     STEP_ROW(THQL_PW_A_CHECK_NEW),
                                     STEP_ROW(THQL_PW_A_CHECK_REG_ENCRYPT),
                                     STEP_ROW(THQL_PW_A_SET_OFF),
                                     STEP_ROW(THQL_PW_A_CHECK_ENCRYPT_MANUAL),
                                     STEP_ROW(THQL_SA_CHECK_IPTV_HPAV),
                                     // The network dialog of routers with a HomePlug AV part.
                                     STEP_ROW(THQL_PW2_A_INIT),
                                     STEP_ROW(THQL_PW2_MAIN_FORM),
                                     STEP_ROW(THQL_PW2_A_SET_NMK),
                                     STEP_ROW(THQL_PW2_DAK_ADD),
                                     STEP_ROW(THQL_PW2_A_DAK_SETUP),
                                     STEP_ROW(THQL_PW2_A_CHECK_ONOFF),
                                     // The third generation: mode page and key list.
                                     STEP_ROW(THQL_PW3_A_READ_NMK),
                                     STEP_ROW(THQL_PW3_SELECT_MODE),
                                     STEP_ROW(THQL_PW3_A_SET_MODE),
                                     STEP_ROW(THQL_PW3_A_SAVE_DAK_LIST),
                                     STEP_ROW(THQL_PW3_DAK_LIST),
                                     STEP_ROW(THQL_PW3_A_SAVE_DAK_LIST2),
                                 },
                                 CreatePowerlineStores};
// The family is registered by this object's constructor, which runs during static initialization.
// Nothing else refers to it, and the anonymous namespace keeps both names private to this file.
// Within one file, namespace-scope objects are initialized in the order they are defined. The
// table above is therefore fully built before this constructor reads it, and the two definitions
// must keep this order.
const StepFamilyRegistration kRegistered(kPowerlineSteps);

}  // namespace
