// The VoIP family's step classes and the store they share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_CODES.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_LDI.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_MODE.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_REDIRECT.h"
#include "Ordana/steps/voip/TVOG_SIP_DIAL_REDIRECT_IC.h"
#include "Ordana/steps/voip/TVOG_SIP_IsNeedDialLDI.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL.h"
#include "Ordana/steps/voip/TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL.h"
#include "Ordana/steps/voip/VoipStores.h"

namespace {

const StepFamily kVoipSteps{"voip",
                            {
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
                            },
                            CreateVoipStores};
const StepFamilyRegistration kRegistered(kVoipSteps);

}  // namespace
