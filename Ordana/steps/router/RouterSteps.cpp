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
#include "TSACheckDeviceSetup.h"
#include "TSACheckInternetConnection.h"
#include "TSACheckLoginPass.h"
#include "TSACheckUpdateMP.h"
#include "TSADeviceSetup.h"
#include "TSAGetParams.h"
#include "TSACheckPath.h"
#include "TSADeviceSetup.h"
#include "TSADiag.h"
#include "TSAIsNeedIP.h"
#include "TSAIsNeedLoginPass.h"
#include "TSALoadChannels.h"
#include "TSASaveIP.h"
#include "TSASetInternetSettings.h"
#include "TSAUpdateMP.h"
#include "TSPVC.h"
#include "TStepAlgoritmDeviceSearch.h"
#include "TStepIPaddress.h"
#include "TStepLoginPassword.h"
#include "TStepPath.h"
#include "TSAIsNeedDevicePass.h"
#include "TSASetDevicePass.h"
#include "TStepDevicePass.h"
#include "TStepModemPassword.h"
#include "TStepProvider.h"
// The manual channel editor.
#include "TSAAddChannel.h"
#include "TSACheckVPIVCI.h"
#include "TSADelChannel.h"
#include "TSAManualCeckLoginPass.h"
#include "TSAManualIsNeedConnection.h"
#include "TSAManualIsNeedIP.h"
#include "TSAManualIsNeedLoginPass.h"
#include "TSAManualIsNeedNAT.h"
#include "TStepMChannelList.h"
#include "TStepMConnection.h"
#include "TStepMDNS.h"
#include "TStepMIPaddresses.h"
#include "TStepMLANDHCP.h"
#include "TStepMLANIP.h"
#include "TStepMModulation.h"
#include "TStepMNAT.h"
#include "TStepMRegim.h"

namespace {

const StepFamily kRouterSteps{"router", {
    STEP_ROW(TNEW_A_ADS_COM),
    STEP_ROW(TNEW_A_CheckDevCount),
    STEP_ROW(TStepProvider),
    STEP_ROW(TSALoadChannels),
    STEP_ROW(TSPVC),
    STEP_ROW(TSAIsNeedLoginPass),
    STEP_ROW(TSAIsNeedIP),
    STEP_ROW(TStepLoginPassword),
    STEP_ROW(TSACheckLoginPass),
    STEP_ROW(TStepIPaddress),
    STEP_ROW(TSASaveIP),
    STEP_ROW(TSACheckDeviceSetup),
    STEP_ROW(TSADeviceSetup),
    STEP_ROW(TStepAlgoritmDeviceSearch),
    STEP_ROW(TSASetInternetSettings),
    STEP_ROW(TSACheckInternetConnection),
    STEP_ROW(TSACheckUpdateMP),
    STEP_ROW(TSAUpdateMP),
    STEP_ROW(TSAGetParams),
    // The manual channel editor.
    STEP_ROW(TStepMRegim),
    STEP_ROW(TStepMConnection),
    STEP_ROW(TStepMLANDHCP),
    STEP_ROW(TStepMLANIP),
    STEP_ROW(TStepMNAT),
    STEP_ROW(TStepMIPaddresses),
    STEP_ROW(TStepMChannelList),
    STEP_ROW(TStepMDNS),
    STEP_ROW(TStepMModulation),
    STEP_ROW(TSAManualIsNeedNAT),
    STEP_ROW(TSAManualIsNeedConnection),
    STEP_ROW(TSADelChannel),
    STEP_ROW(TSAAddChannel),
    STEP_ROW(TSAManualCeckLoginPass),
    STEP_ROW(TSAManualIsNeedLoginPass),
    STEP_ROW(TSACheckVPIVCI),
    STEP_ROW(TSAManualIsNeedIP),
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
    STEP_ROW(TStepPath),
    STEP_ROW(TSACheckPath),
    STEP_ROW(TSADiag),
    STEP_ROW(TStepModemPassword),
    STEP_ROW(TStepDevicePass),
    STEP_ROW(TSASetDevicePass),
    STEP_ROW(TSAIsNeedDevicePass),
}};
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
