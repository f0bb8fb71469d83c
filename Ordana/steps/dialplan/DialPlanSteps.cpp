// The dial plan family: the gateway's dial-code, call routing and long-distance carrier pages with
// their decisions, its outgoing-call policies and dial-rule player, and the store its steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/dialplan/TVOG_SA_CHECK_PSTN_CALL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_MODE.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_REDIRECT.h"
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_REDIRECT_IC.h"
#include "Ordana/steps/dialplan/TVOG_SIP_IsNeedDialLDI.h"
#include "Ordana/steps/dialplan/TVOG_SIP_PlayDialRules.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_IsNeedDialRules.h"
#include "Ordana/steps/dialplan/TVOG_SIP_SA_SETUP_DIAL_RULES.h"

namespace {

const StepFamily kDialPlanSteps{"dialplan",
                                {
                                    STEP_ROW(TVOG_SIP_PlayDialRules),
                                    // The outgoing-call policies.
                                    STEP_ROW(TVOG_SIP_SA_IsNeedDialRules),
                                    STEP_ROW(TVOG_SIP_SA_SETUP_DIAL_RULES),
                                    // The dial-code pages and their decisions.
                                    STEP_ROW(TVOG_SIP_DIAL_MODE),
                                    STEP_ROW(TVOG_SIP_DIAL_CODES),
                                    STEP_ROW(TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL),
                                    STEP_ROW(TVOG_SIP_DIAL_CODES_MANUAL),
                                    STEP_ROW(TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL),
                                    // The call routing and long-distance carrier pages.
                                    STEP_ROW(TVOG_SIP_DIAL_REDIRECT),
                                    STEP_ROW(TVOG_SIP_IsNeedDialLDI),
                                    STEP_ROW(TVOG_SIP_DIAL_LDI),
                                    STEP_ROW(TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL),
                                    STEP_ROW(TVOG_SIP_DIAL_LDI_MANUAL),
                                    STEP_ROW(TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL),
                                    STEP_ROW(TVOG_SIP_DIAL_REDIRECT_IC),
                                    // The branch on the routes chosen: a call left to the city
                                    // line.
                                    STEP_ROW(TVOG_SA_CHECK_PSTN_CALL),
                                },
                                CreateDialPlanStores};
const StepFamilyRegistration kRegistered(kDialPlanSteps);

}  // namespace
