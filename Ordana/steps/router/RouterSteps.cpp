// The step classes of the router set-up.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/router/TSACheckPVC.h"
#include "Ordana/steps/router/TSACheckWANIP.h"
#include "Ordana/steps/router/TSADiagADSLSpeed.h"
#include "Ordana/steps/router/TSADiagADSLStatus.h"
#include "Ordana/steps/router/TSADiagChannelStatus.h"
#include "Ordana/steps/router/TSADiagTraceDial.h"
#include "Ordana/steps/router/TSADiagTraceDial2.h"
#include "Ordana/steps/router/TSAIsNeedPVC.h"
#include "Ordana/steps/router/TSASaveLoginPassword.h"
#include "Ordana/steps/router/TSASetNailedUp.h"
#include "Ordana/steps/router/TSACheckDeviceSetup.h"
#include "Ordana/steps/router/TSACheckInternetConnection.h"
#include "Ordana/steps/router/TSACheckLoginPass.h"
#include "Ordana/steps/router/TSACheckUpdateMP.h"
#include "Ordana/steps/router/TSADeviceSetup.h"
#include "Ordana/steps/router/TSAGetParams.h"
#include "Ordana/steps/router/TSACheckPath.h"
#include "Ordana/steps/router/TSADiag.h"
#include "Ordana/steps/router/TSAIsNeedIP.h"
#include "Ordana/steps/router/TSAIsNeedLoginPass.h"
#include "Ordana/steps/router/TSALoadChannels.h"
#include "Ordana/steps/router/TSASaveIP.h"
#include "Ordana/steps/router/TSASetInternetSettings.h"
#include "Ordana/steps/router/TSAUpdateMP.h"
#include "Ordana/steps/router/TSPVC.h"
#include "Ordana/steps/router/TStepAlgoritmDeviceSearch.h"
#include "Ordana/steps/router/TStepIPaddress.h"
#include "Ordana/steps/router/TStepLoginPassword.h"
#include "Ordana/steps/router/TStepPath.h"
#include "Ordana/steps/router/TSAIsNeedDevicePass.h"
#include "Ordana/steps/router/TSASetDevicePass.h"
#include "Ordana/steps/router/TStepDevicePass.h"
#include "Ordana/steps/router/TStepModemPassword.h"
#include "Ordana/steps/router/TStepProvider.h"
// The manual channel editor.
#include "Ordana/steps/router/TSAAddChannel.h"
#include "Ordana/steps/router/TSACheckVPIVCI.h"
#include "Ordana/steps/router/TSADelChannel.h"
#include "Ordana/steps/router/TSAManualCeckLoginPass.h"
#include "Ordana/steps/router/TSAManualIsNeedConnection.h"
#include "Ordana/steps/router/TSAManualIsNeedIP.h"
#include "Ordana/steps/router/TSAManualIsNeedLoginPass.h"
#include "Ordana/steps/router/TSAManualIsNeedNAT.h"
#include "Ordana/steps/router/TStepMChannelList.h"
#include "Ordana/steps/router/TStepMConnection.h"
#include "Ordana/steps/router/TStepMDNS.h"
#include "Ordana/steps/router/TStepMIPaddresses.h"
#include "Ordana/steps/router/TStepMLANDHCP.h"
#include "Ordana/steps/router/TStepMLANIP.h"
#include "Ordana/steps/router/TStepMModulation.h"
#include "Ordana/steps/router/TStepMNAT.h"
#include "Ordana/steps/router/TStepMRegim.h"

namespace {

// Lists the step classes of the family named "router", one STEP_ROW per class declared in the
// headers above. This covers the automatic set-up, the manual channel editor rows after its
// marker, and the diagnostic, path and password steps. A class missing here is not part of the
// family even if its header is included. kRouterSteps is defined before kRegistered in this file,
// so it is fully constructed before the registration below is.
const StepFamily kRouterSteps{"router",
                              {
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
// The registration is a namespace-scope object constructed during static initialization with
// kRouterSteps. The anonymous namespace keeps both objects private to this file, so nothing
// elsewhere refers to them by name.
const StepFamilyRegistration kRegistered(kRouterSteps);

}  // namespace
