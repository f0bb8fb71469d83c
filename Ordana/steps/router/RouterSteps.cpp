// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "TNEW_A_ADS_COM.h"
#include "TSACheckPVC.h"
#include "TSACheckWANIP.h"
#include "TSADiagADSLSpeed.h"
#include "TSADiagADSLStatus.h"
#include "TSADiagChannelStatus.h"
#include "TSADiagTraceDial.h"
#include "TSADiagTraceDial2.h"
#include "TSAIsNeedPVC.h"
#include "TSASaveLoginPassword.h"
#include "TSASetNailedUp.h"
#include "TNEW_A_CheckDevCount.h"
#include "TSALoadChannels.h"
#include "TSPVC.h"
#include "TStepProvider.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
    STEP_ROW(TSADiagTraceDial),
    STEP_ROW(TSADiagADSLStatus),
    STEP_ROW(TSADiagChannelStatus),
    STEP_ROW(TSADiagADSLSpeed),
    STEP_ROW(TSASaveLoginPassword),
    STEP_ROW(TSAIsNeedPVC),
    STEP_ROW(TSACheckWANIP),
    STEP_ROW(TSACheckPVC),
    STEP_ROW(TSADiagTraceDial2),
    STEP_ROW(TSASetNailedUp),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
