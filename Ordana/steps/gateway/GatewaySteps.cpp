// The gateway family: the VoIP gateway's port grid and fax pages, its Internet set-up and check,
// its mode, codec and console steps, its SIP account, its switch between router and bridge mode
// and its firmware update from the PC.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/gateway/TAlgoritmManualEditChannel2.h"
#include "Ordana/steps/gateway/TSPVC_VOIP.h"
#include "Ordana/steps/gateway/TSA_SIP_UPDATE_FW.h"
#include "Ordana/steps/gateway/TSA_SIP_UPDATE_FW_CHECK.h"
#include "Ordana/steps/gateway/TSA_SIP_CHECK_PPP.h"
#include "Ordana/steps/gateway/TSA_SIP_RUN_WEB.h"
#include "Ordana/steps/gateway/TVOG_SA_CheckInternetConnection.h"
#include "Ordana/steps/gateway/TVOG_SA_INTERNET_SETUP.h"
#include "Ordana/steps/gateway/TVOG_SA_Internet_CheckWANLinkStatus.h"
#include "Ordana/steps/gateway/TVOG_SA_Internet_Init.h"
#include "Ordana/steps/gateway/TVOG_SA_WAN_CLONE.h"
#include "Ordana/steps/gateway/TVOG_SA_SetBridge.h"
#include "Ordana/steps/gateway/TVOG_SA_SetRouter.h"
#include "Ordana/steps/gateway/TVOG_SIP_FAX.h"
#include "Ordana/steps/gateway/TVOG_SIP_SA_IS_FAX.h"
#include "Ordana/steps/gateway/TVOG_RADIO_MENU_ROUTER_BRIDGE.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_ETHERNET.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_HOSTNAME.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_MODE_ROUTER_BRIDGE.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_RADIO_MENU.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_STATUS_SIP.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_TYPE_MASTER.h"
#include "Ordana/steps/gateway/TVOG_SA_CHECK_WAN_STATUS.h"
#include "Ordana/steps/gateway/TVOG_SA_SET_HOSTNAME.h"
#include "Ordana/steps/gateway/TVOG_SIP_CODEC.h"
#include "Ordana/steps/gateway/TVOG_SIP_SA_DIAG.h"
#include "Ordana/steps/gateway/TVOG_SIP_SA_GET_CODEC.h"
#include "Ordana/steps/gateway/TVOG_SIP_SA_SETUP.h"
#include "Ordana/steps/gateway/TVOG_SIP_SA_SET_CODEC.h"

namespace {

const StepFamily kGatewaySteps{"gateway",
                               {
                                   // The gateway's port grid and the fax question with its branch.
                                   STEP_ROW(TSPVC_VOIP),
                                   STEP_ROW(TVOG_SIP_SA_IS_FAX),
                                   STEP_ROW(TVOG_SIP_FAX),
                                   // The gateway's Internet check.
                                   STEP_ROW(TVOG_SA_CheckInternetConnection),
                                   // The gateway's Internet set-up, and the PC's own dial-up and
                                   // the gateway's web interface for the SIP branch.
                                   STEP_ROW(TSA_SIP_CHECK_PPP),
                                   STEP_ROW(TSA_SIP_RUN_WEB),
                                   STEP_ROW(TVOG_SA_Internet_Init),
                                   STEP_ROW(TVOG_SA_Internet_CheckWANLinkStatus),
                                   STEP_ROW(TVOG_SA_WAN_CLONE),
                                   STEP_ROW(TVOG_SA_INTERNET_SETUP),
                                   // The gateway's mode, codec and console idle time, its LAN
                                   // subnet and the branches on the choices made.
                                   STEP_ROW(TVOG_SIP_SA_GET_CODEC),
                                   STEP_ROW(TVOG_SIP_CODEC),
                                   STEP_ROW(TVOG_SIP_SA_SET_CODEC),
                                   STEP_ROW(TVOG_SA_CHECK_MODE_ROUTER_BRIDGE),
                                   STEP_ROW(TVOG_SA_CHECK_HOSTNAME),
                                   STEP_ROW(TVOG_SA_SET_HOSTNAME),
                                   STEP_ROW(TVOG_RADIO_MENU_ROUTER_BRIDGE),
                                   STEP_ROW(TVOG_SA_CHECK_RADIO_MENU),
                                   STEP_ROW(TVOG_SA_CHECK_ETHERNET),
                                   STEP_ROW(TVOG_SA_CHECK_WAN_STATUS),
                                   STEP_ROW(TVOG_SA_CHECK_TYPE_MASTER),
                                   // The gateway's SIP account, its registration check and state.
                                   STEP_ROW(TVOG_SIP_SA_SETUP),
                                   STEP_ROW(TVOG_SIP_SA_DIAG),
                                   STEP_ROW(TVOG_SA_CHECK_STATUS_SIP),
                                   // The gateway's firmware update from the PC.
                                   STEP_ROW(TSA_SIP_UPDATE_FW_CHECK),
                                   STEP_ROW(TSA_SIP_UPDATE_FW),
                                   // The gateway's router and bridge modes.
                                   STEP_ROW(TVOG_SA_SetBridge),
                                   STEP_ROW(TAlgoritmManualEditChannel2),
                                   STEP_ROW(TVOG_SA_SetRouter),
                               }};
const StepFamilyRegistration kRegistered(kGatewaySteps);

}  // namespace
