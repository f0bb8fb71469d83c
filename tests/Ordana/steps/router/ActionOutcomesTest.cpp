// Every step action names only the outcomes of its own list, or an outcome this system adds where
// the scenario gives the step that transition: a name the scenario lacks ends the chain on a page
// without buttons. Each action runs with exactly its own list as its transitions, against a
// device that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepTypeTable.h"
#include "Ordana/steps/router/TSACheckInternetConnection.h"
#include "tests/Ordana/steps/router/DiagRig.h"

namespace {

// ActionRow pairs an action's outcome list with an optional reason to leave it out of the
// device-gone run. The table fills it as {{outcomes}} or {{outcomes}, reason}: the outer braces
// are the struct and the inner ones the vector. For example, {"TSADiag", {{"End"}, "..."}} gives
// outcomes {"End"} and a set notRunHere, while {{}} gives an empty list and a null reason, so that
// action runs with no transitions at all.
struct ActionRow {
  // Passed unchanged to rig.Run as the step's transitions, and it is also the only set of names
  // the run test accepts as the action's outcome.
  std::vector<std::string> outcomes;  // the action's own list
  // Null means the row is run against the stopped device. A non-null reason only skips that run;
  // the row still counts as present in EveryBuiltActionHasItsListHere.
  const char* notRunHere = nullptr;   // why the action is not run against the rig's device
};

// The outcome lists of the actions, by class.
const std::map<std::string, ActionRow>& Actions() {
  // A function-local static, built on the first call and shared by both tests. It is keyed by the
  // class name as StepTypeTable spells it in className. As a std::map, a key repeated in this
  // initializer list keeps only its first row, and iteration runs in name order, so the run test
  // visits classes alphabetically rather than by step code.
  static const std::map<std::string, ActionRow> rows = {
      {"TStepAlgoritmExit", {{}}},
      {"TNEW_A_ADS_COM",
       {{"Present", "2_SAME_IP", "NoAdapters", "CableNotConnected", "NotPresent", "NotSupported"}}},
      {"TNEW_A_CheckDevCount",
       {{"DeviceNotResponse", "Many", "One", "OneNotSupportedFW", "OneNotSupportedNewFW",
         "GetPassword"},
        "it reads the list of the device search, which the search tests fill"}},
      {"TSALoadChannels",
       {{"WIFI_MANUAL", "ManualWAN", "ManualChannelList", "Manual regim", "Provider",
         "AlgorithmIsNeedPVC", "StaticRoute", "WIFI_AUTO", "NotChannels"}}},
      {"TSAIsNeedLoginPass", {{"LoginPassword", "AlgirithmIsNeedIP"}}},
      {"TSAIsNeedIP", {{"IP addresses", "AlgoritmCheckUpdateMP"}}},
      {"TSACheckLoginPass", {{"AlgirithmIsNeedIP"}}},
      {"TSASaveIP", {{"AlgirithmIsNeedIP"}}},
      {"TSACheckDeviceSetup", {{}}},
      {"TSADeviceSetup", {{"DeviceNotResponse", "ASetInternetSettings"}}},
      {"TStepAlgoritmDeviceSearch", {{}}},
      {"TSASetInternetSettings", {{"ACheckInternetConnection"}}},
      {"TSACheckInternetConnection",
       {{"InternetConnectionSuccess", "InternetConnectionNotSuccess", "PPPOE"}}},
      {"TSACheckUpdateMP",
       {{"DeviceNotSupported", "FirmwareUpdateAttention", "AlgorithmGetParams"}}},
      {"TSAUpdateMP",
       {{"AlgorithmGetParams", "FtpUpdateError"},
        "it uploads over FTP to the device's own port, which the firmware tests serve"}},
      {"TSAGetParams", {{"AlgorithmDeviceSetup", "GetParamsError"}}},
      {"TSAManualIsNeedNAT", {{"ManualNAT", "AlgoritmIsNeedConnection"}}},
      {"TSAManualIsNeedConnection", {{"ManualConnection", "ManualIPaddresses"}}},
      {"TSADelChannel", {{"ManualChannelList"}}},
      {"TSAAddChannel", {{"ManualRegim"}}},
      {"TSAManualCeckLoginPass", {{"AlgoritmManualIsNeedNAT"}}},
      {"TSAManualIsNeedLoginPass", {{"ManualLoginPassword", "AlgoritmManualIsNeedNAT"}}},
      {"TSACheckVPIVCI", {{"ManualRegim", "AlgoritmManualIsNeedLoginPass"}}},
      {"TSAManualIsNeedIP", {{"ManualIPaddresses", "Skip"}}},
      {"TSADiagTraceDial",
       {{"CALL_OUT_IS_NOT_ALLOWED", "CheckInternetConnection", "DiagChennalStatus",
         "IncorrectLoginPassword", "InternetConnectionSuccess"}}},
      {"TSADiagADSLStatus",
       {{"ADSLStatusUP", "ADSLStatusDown", "ADSLStatusInitializing", "ADSLStatusConnectError"}}},
      {"TSADiagChannelStatus",
       {{"ACheckInternetConnection", "DiagTraceDial", "InternetConnectionSuccess"}}},
      {"TSADiagADSLSpeed",
       {{"dsl_modem_not_up", "PPPoE_pass_through", "Skip", "NextStep",
         "InternetConnectionBridge"}}},
      {"TSASaveLoginPassword", {{"DiagADSLStatus"}}},
      {"TSAIsNeedPVC", {{"iptv_voip", "iptv", "voip", "no"}}},
      {"TSACheckWANIP", {{"AlgoritmDiagTraceDial", "InternetConnectionSuccess"}}},
      {"TSACheckPVC", {{"CheckPVC2", "Next"}}},
      {"TSADiagTraceDial2",
       {{"InternetConnectionSuccess", "InternetConnectionNotSuccess", "IncorrectLoginPassword",
         "CALL_OUT_IS_NOT_ALLOWED"}}},
      {"TSASetNailedUp", {{"ACheckInternetConnection", "DeviceNotResponse", "PPPOE"}}},
      {"TSACheckPath", {{"AlgoritmDiag", "StepPath"}}},
      {"TSADiag",
       {{"End"}, "its batch report pings from the PC, so it runs in the network rig's namespaces"}},
      {"TSASetDevicePass", {{"Next", "DeviceLoginPassError"}}},
      {"TSAIsNeedDevicePass", {{"Next", "Skip"}}},
      {"TSASetWLANOFF", {{"Next"}}},
      {"TSAIsWLANPresent", {{"Present", "Absent"}}},
      // Its description leaves the outcome names open; these are the ones the scenario gives it.
      {"TSAWLANsetup", {{"Next", "Off", "DeviceNotResponse"}}},
      {"TSACheckParamsWLAN",
       {{"ErrorWLAN_NAME", "ErrorWLAN_KEY_WPA", "ErrorWLAN_KEY_WEP", "Next"}}},
      {"TSA_ADSL_WLAN_SCAN", {{"Next", "DeviceNotResponse", "RaidoOff"}}},
      {"TNEW_IdentDevice", {{"OK", "DeviceNotResponse", "ErrorPassword", "ErrorIdent"}}},
      {"TSACheckDeviceType",
       {{"ETHERNET_WLAN", "ETHERNET_WLAN_HPAV", "ETHERNET_SIP", "ETHERNET_SIP_R-5301V-Q1",
         "ADSL_WLAN_VOIP", "ADSL_VOIP", "ETHERNET_SIP_4PORTS", "VRX9108", "ADSL_WLAN_PW",
         "ADSL_WLAN", "ADSL", "VOIP", "WAN_WLAN"}}},
      {"TNEW_A_CHECK_FW", {{"DeviceNotSupported", "NotSupportedFW", "NeedUpdateFW", "OK"}}},
      {"TSA_IS_NEED_FU", {{"YES", "NO_AP", "NO_BRIDGE", "NO"}}},
      {"TSA_HTTP_FU",
       {{"Next"}, "it uploads through the device's web form, which the firmware tests serve"}},
      {"TSAIsNeedProvider", {{"Skip", "Next"}}},
      {"TSA_PPPoE_pass_through", {{"Next"}}},
      {"TSA_BEFORE_INTERNET_SETUP_720", {{"Next", "DeviceNotPresent"}}},
      {"TNEW_A_CHECK_ADAPTERS",
       {{"NoAdapters", "OneAdapterStaticIP", "ManyAdaptersStaticIP", "Next"}}},
      {"TNEW_A_CHECK_WIFI_ADAPTERS", {{"WIFIAdapterOn", "Next"}}},
      {"TETH_SA_SET_LAN_IP", {{"Next", "DeviceNotPresent"}}},
      {"TSA_CheckIdentedDevice", {{"Password", "Next"}}},
      {"TSA_CheckIdentedDevice2", {{"Password", "Next"}}},
      {"TSA_RollbackAdapters",
       {{"Next"},
        "it undoes the search's PC changes through the search server, which the search rig "
        "tests run in their own namespace"}},
      {"TSASetSecondProductModel", {{"Next"}}},
      {"TSADeviceSearch2", {{}}},
      {"TSASecondDeviceSearch", {{}}},
      // The Ethernet router's Internet connection.
      {"TSAIsNeedStaticRoute", {{"Next"}}},
      {"TSA_WAN_SROUTE_ADD", {{}}},
      {"TSA_WAN_SROUTE_EDIT", {{"OK"}}},
      {"TSA_WAN_SROUTE_DELETE", {{}}},
      {"TSA_WAN_SROUTE_SAVE", {{"Next"}}},
      {"TSA_WAN_SROUTE_GET_GATE", {{"Next"}}},
      {"TSA_WAN_SROUTE_SETUP", {{"Next"}}},
      {"TSA_WAN_NO_SROUTE", {{"Next"}}},
      {"TSA_WAN_WLAN_CHECK_SROUTE", {{"OK", "Error"}}},
      {"TSAStaticRouteSetup",
       {{"CheckWAN", "DeviceNotResponse", "GetGateErrorA", "GetGateErrorM", "Next"}}},
      {"TSACheckDMZ", {{"Next", "Skip"}}},
      {"TSAWANIsStatic", {{"Static", "Dynamic"}}},
      {"TSAWANIsNeedLoginPassword", {{"Next", "Skip"}}},
      {"TSAWanAccountPage",
       {{"Login", "ManualPppoe", "ManualPptp", "ManualL2tp", "Manual8021x", "Provider"}}},
      {"TSACheckInternetConnectionWAN",
       {{"InternetConnectionSuccess", "PING_ERROR_A", "PING_ERROR_M", "STATUS_0A", "STATUS_0M",
         "STATUS_3A", "STATUS_3M", "STATUS_4A", "STATUS_4M", "STATUS_5A", "STATUS_5M",
         "WAN_CableNotConnected"}}},
      {"TSA_WAN_CHECK_INTERNET", {{"Yes", "No"}}},
      {"TSA_WAN_CLONE", {{"Next", "DeviceNotPresent"}}},
      {"TSA_CHECK_WAN_LINK_STATUS", {{"DeviceNotPresent", "OFF", "ON", "ON_BUT_CLONE"}}},
      {"TSA_GET_CHECK_MAC", {{"DeviceNotPresent", "Menu2", "Menu3"}}},
      {"TSA_MAC_000000000000", {{"Next"}}},
      {"TSA_MAC_CURR", {{"Next"}}},
      {"TSA_MAC_PC", {{"Next"}}},
      {"TSA_IS_NEED_CLONE_MAC", {{"Yes", "No"}}},
      {"THQL_SA_CHECK_MAC", {{"Device0", "Manual"}}},
      // The short report for support.
      {"TSA_SIP_REPORT", {{"OK", "PathEmpty"}}},
      // The modems' ADSL line.
      {"TSA_SYS_REBOOT", {{"Next"}}},
      {"TSA_IS_NEED_GET_VPI_VCI", {{"Yes", "No"}}},
      {"TSA_IsNeedAnnex", {{"Annex", "Next"}}},
      {"TSA_SET_ANNEX", {{"Next"}}},
      {"TSA_ADSL_CHECK_STATUS", {{"Secured", "Opend"}}},
      {"TADSL_CHECK_ADSL", {{"On", "Off"}}},
      // The Wi-Fi uplink's survey of the air.
      {"TSA_WAN_WLAN_Scan", {{"OK", "ConnectError", "Absent"}}},
      {"TSA_SET_FLAG_WLAN_SCAN_ON", {{"Next"}}},
      {"TSA_CHECK_WLAN_SCAN_TYPE", {{"R720W", "NONE"}}},
      {"TSA_CHECK_WIFI_SSID", {{"True", "Select", "False"}}},
      // The branch after the SIP operator page.
      {"TSA_CHECK_SIP_PROVIDER", {{"Betamax", "Euroset", "SIPmobile", "Other"}}},
      // The Wi-Fi uplink's checks and the Wi-Fi mode actions.
      {"TSA_WAN_WLAN_KEY_CHECK",
       {{"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WEP", "ErrorWLAN_KEY_WPA"}}},
      {"TSA_WAN_WLAN_CHECK_IP", {{"OK", "Error"}}},
      {"TSA_WAN_WLAN_IP_CHECK", {{"OK"}}},
      {"TSA_WAN_WLAN_AP_INIT_NEW", {{"Next"}}},
      {"TSA_WAN_WLAN_AP_INIT_ADD", {{"Next"}}},
      {"TSA_WAN_WLAN_INIT", {{"Next"}}},
      {"TSA_WAN_WLAN_WAD_INIT", {{"Next"}}},
      {"TSA_WAN_WLAN_AP_NEW_OR_ADD", {{"New", "Add"}}},
      {"TSA_WAN_WLAN_CHECK_STATUS", {{"OK"}}},
      {"TSA_WAN_WLAN_CHECK_VPN", {{"OK", "Error"}}},
      {"TSA_WAN_PPPOE_PPTP", {{"PPPOE", "PPTP"}}},
      {"TSA_WAN_WLAN_NONE", {{"Next"}}},
      // A further access point or wireless bridge.
      {"TSA_WAN_WLAN_AP_SETUP", {{"OK", "ConnectError"}}},
      {"TSA_WAN_WLAN_WAD_CHECK", {{"Yes", "No"}}},
      // The Wi-Fi uplink and gateway set-ups.
      {"TSA_WAN_WLAN_SETUP", {{"OK", "ConnectError"}}},
      {"TSA_WAN_WLAN_GATE_SETUP", {{"Next", "OFF", "ConnectError"}}},
      // The SIP adapter.
      {"TSASIPSetup", {{"OK", "PPPoE", "ConnectError"}}},
      {"TSASIPDiag",
       {{"Yes", "No", "PasswordError", "LoginError", "InternetError", "TrafficError", "WaitServer",
         "ConnectError"}}},
      {"TSASetDevicePassSIP", {{"Next", "DeviceLoginPassError"}}},
      // The VoIP gateway's outgoing-call policies.
      {"TVOG_SIP_SA_IsNeedDialRules", {{"Yes", "No"}}},
      {"TVOG_SIP_SA_SETUP_DIAL_RULES", {{"Next", "DeviceNotPresent"}}},
      // The gateway's dial-code and long-distance carrier decisions.
      {"TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL", {{"Manual", "Next"}}},
      {"TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL", {{"Error", "Next"}}},
      {"TVOG_SIP_IsNeedDialLDI", {{"Yes", "No"}}},
      {"TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL", {{"Manual", "Next"}}},
      {"TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL", {{"Error", "Next"}}},
      // Whether the gateway's fax page is shown.
      {"TVOG_SIP_SA_IS_FAX", {{"Fax", "Skip"}}},
      // The gateway's Internet check.
      {"TVOG_SA_CheckInternetConnection",
       {{"WAN_CableNotConnected", "InternetConnectionSuccess", "InternetConnectionNotSuccess_M",
         "InternetConnectionNotSuccess_A", "STATUS_4M", "STATUS_4A", "STATUS_5M", "STATUS_5A",
         "PING_ERROR_M", "PING_ERROR_A", "PING_ERROR_PC", "PING_ERROR_URL_DEVICE",
         "PING_ERROR_PROVIDER", "PING_ERROR_ORVEK", "PING_ERROR_DHCP_CLIENT"}}},
      // The gateway's Internet set-up, the PC's own dial-up and the gateway's web interface.
      {"TSA_SIP_CHECK_PPP", {{"PPPOE", "PPTP", "Next"}}},
      {"TSA_SIP_RUN_WEB", {{"Next"}}},
      {"TVOG_SA_Internet_Init", {{"DeviceNotPresent", "Next"}}},
      {"TVOG_SA_Internet_CheckWANLinkStatus", {{"DeviceNotPresent", "ON", "OFF"}}},
      {"TVOG_SA_WAN_CLONE", {{"DeviceNotPresent", "Next"}}},
      {"TVOG_SA_INTERNET_SETUP",
       {{"DeviceNotResponse", "CheckWAN", "GetGateErrorM", "GetGateErrorA", "Next"}}},
      // The gateway's mode, codec and console idle time, its LAN subnet and their branches.
      {"TVOG_SIP_SA_GET_CODEC", {{"SetCodec", "Next"}}},
      {"TVOG_SIP_SA_SET_CODEC", {{"Next"}}},
      {"TVOG_SA_CHECK_MODE_ROUTER_BRIDGE", {{"DeviceNotResponse", "Bridge", "Router"}}},
      {"TVOG_SA_CHECK_PSTN_CALL", {{"PSTN", "SIP"}}},
      {"TVOG_SA_CHECK_HOSTNAME", {{"NotChanged", "Changed"}}},
      {"TVOG_SA_SET_HOSTNAME", {{"Next"}}},
      {"TVOG_SA_CHECK_RADIO_MENU", {{"Bridge", "Router"}}},
      {"TVOG_SA_CHECK_ETHERNET", {{"On", "Off"}}},
      {"TVOG_SA_CHECK_WAN_STATUS", {{"1", "not1"}}},
      {"TVOG_SA_CHECK_TYPE_MASTER", {{"One", "All"}}},
      // The gateway's SIP account, its registration check and state.
      {"TVOG_SIP_SA_SETUP", {{"DeviceNotPresent", "Next"}}},
      {"TVOG_SIP_SA_DIAG",
       {{"Yes", "No", "DeviceNotResponse", "LoginPassError", "NumberError",
         "WAN_CABLE_NOT_CONNECTED_BRIDGE", "WAN_CABLE_NOT_CONNECTED_ROUTER", "BridgeNoInternet",
         "RouterNoInternet"}}},
      {"TVOG_SA_CHECK_STATUS_SIP", {{"Opend", "Closed"}}},
      // The gateway's firmware update from the PC.
      {"TSA_SIP_UPDATE_FW_CHECK", {{"Yes", "No"}}},
      {"TSA_SIP_UPDATE_FW",
       {{"Next", "No"},
        "it serves the image on the PC's port 21, which its tests do inside the network lab"}},
      // The gateway's router and bridge modes.
      {"TVOG_SA_SetBridge", {{"CanNotFind", "Next"}}},
      {"TAlgoritmManualEditChannel2", {{"ManualRegim"}}},
      {"TVOG_SA_SetRouter", {{"CanNotFind", "Next"}}},
      // The powerline bridge.
      {"TPW_A_Check", {{"Next"}}},
      {"TPW_A_Setup", {{"OK"}}},
      {"TPW_A_CheckDAK", {{"Next", "Error"}}},
      // The powerline steps of routers with a HomePlug AV part.
      {"THQL_PW_A_Check", {{"Next"}}},
      {"THQL_PW_A_Setup", {{"OK"}}},
      {"THQL_PW_A_MAC_LIST_CHECK", {{"SEC_REG_YES", "ADD_ENCR_YES", "SEC_REG_NO"}}},
      {"THQL_PW_A_CHECK_NEW", {{"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"}}},
      {"THQL_PW_A_CHECK_REG_ENCRYPT", {{"Yes", "No"}}},
      {"THQL_PW_A_SET_OFF", {{"Next"}}},
      {"THQL_PW_A_CHECK_ENCRYPT_MANUAL", {{"Encrypt", "Manual"}}},
      {"THQL_SA_CHECK_IPTV_HPAV", {{"DeviceNotResponse", "Menu", "Off"}}},
      // The network dialog of routers with a HomePlug AV part.
      {"THQL_PW2_A_INIT", {{"Next"}}},
      {"THQL_PW2_A_SET_NMK", {{"Off", "Next"}}},
      {"THQL_PW2_A_DAK_SETUP", {{"Next", "Error"}}},
      {"THQL_PW2_A_CHECK_ONOFF", {{"ON", "OFF"}}},
      // The HQL line's WAN set-up and Internet check.
      {"THQL_SA_InternetInit", {{"DeviceNotPresent", "Next"}}},
      {"THQL_SA_WAN_CLONE", {{"DeviceNotPresent", "Next"}}},
      {"THQL_SA_INTERNET_SETUP",
       {{"DeviceNotResponse", "CheckWAN", "GetGateErrorM", "GetGateErrorA", "Next"}}},
      {"THQL_SA_CheckInternetConnection",
       {{"DeviceNotResponse", "WAN_CableNotConnected", "InternetConnectionSuccess", "STATUS_4M",
         "STATUS_4A", "STATUS_5M", "STATUS_5A", "PING_ERROR_M", "PING_ERROR_A", "PING_ERROR_PC",
         "PING_ERROR_URL_DEVICE", "PING_ERROR_PROVIDER", "PING_ERROR_ORVEK",
         "PING_ERROR_DHCP_CLIENT"}}},
      {"THQL_SA_CHECK_INTERNET", {{"YES", "NO"}}},
      // The HQL line's status reading and the final menu's branches.
      {"THQL_SA_GET_STATUS", {{"Secured", "Opend"}}},
      {"THQL_SA_CHECK_NO_FILTER_MAC", {{"FILTER_MAC", "NO_FILTER_MAC"}}},
      {"THQL_SA_CHECK_STATUS_WLAN", {{"WLAN_OPEND", "WLAN_CLOSED"}}},
      {"TGLOBAL_SA_CHECK_DEVICE_MODEL",
       {{"Next"}, "it pings the model's web host from the PC, which its tests answer for"}},
      {"THQL_SA_CHECK_STATUS_HPAV", {{"HPAV_OPEND", "HPAV_CLOSED"}}},
      {"THQL_SA_CHECK_WLAN_SECURED", {{"SECURED", "NOT_SECURED"}}},
      // The IPTV port.
      {"THQL_SA_PortMapping_PREPARE", {{"DeviceNotResponse", "Next"}}},
      {"THQL_SA_PortMapping_SETUP", {{"DeviceNotResponse", "Next"}}},
      {"TSA_PORT_MAPPING_SETUP", {{"DeviceNotPresent", "Next"}}},
      // Port forwarding.
      {"TPFA_CHECK_DEVICE", {{"ON", "OFF"}}},
      {"TPFA_SET_UPNP_ON_OFF", {{"ON", "OFF"}}},
      {"TPFA_SETUP", {{"DeviceNotResponse", "OK"}}},
      {"TPFA_PREPARE", {{"DeviceNotResponse", "Next"}}},
      // The third generation's password read, mode write and key writes.
      {"THQL_PW3_A_READ_NMK", {{"DeviceNotResponse", "Secured", "Opend"}}},
      {"THQL_PW3_A_SET_MODE", {{"DeviceNotResponse", "On", "Off"}}},
      {"THQL_PW3_A_SAVE_DAK_LIST", {{"DeviceNotResponse", "Next"}}},
      {"THQL_PW3_A_SAVE_DAK_LIST2", {{"DeviceNotResponse", "Next"}}},
      // The VPN tariff's server, routes and utility.
      {"TSA_IsNeedVPN", {{"yes", "no"}}},
      {"TSA_UTIL", {{"Skip", "DeviceNotResponse", "GetGateError", "SetupFinished"}}},
      {"TSA_IsNeedVPN_Ethernet", {{"yes", "no"}}},
      // The SALVANTO 4G's operating mode.
      {"TSLV_SA_GET_MODE", {{"Next", "ChangeMode"}}},
      {"TSLV_SA_SET_MODE", {{"Next"}}},
      // The 720 family.
      {"T720_SA_CHECK_WAN_LINK_STATUS", {{"ON", "OFF", "DeviceNotPresent"}}},
      {"T720_SA_WAN_CLONE", {{"Next", "DeviceNotPresent"}}},
      {"T720_SA_INTERNET_SETUP", {{"Next", "DeviceNotResponse", "GetGateError"}}},
      {"T720_SA_CHECK_INTERNET_CONNECTION",
       {{"InternetConnectionSuccess", "InternetConnectionNotSuccess", "DeviceNotResponse",
         "WAN_CableNotConnected", "STATUS_4", "STATUS_5", "PING_ERROR", "PING_ERROR_PC",
         "PING_ERROR_IP_DEVICE", "PING_ERROR_PROVIDER", "PING_ERROR_ORVEK",
         "PING_ERROR_DHCP_CLIENT"}}},
      {"T720_SA_WLAN_INIT", {{"Next", "DeviceNotResponse"}}},
      {"T720_SA_WLAN_SETUP", {{"Next", "Off", "DeviceNotResponse"}}},
      // The 9108 line's firmware update, WAN set-up and Internet check.
      {"T9108_SA_UpdateMP",
       {{"OK", "Error", "FtpUpdateError"},
        "it uploads over FTP to the router's port 1221, which its tests do inside the network "
        "lab"}},
      {"T9108_SA_INTERNET_SETUP", {{"DeviceNotResponse", "CheckWAN", "GetGateError", "Next"}}},
      {"T9108_SA_CheckInternetConnection",
       {{"DeviceNotResponse", "WAN_CableNotConnected", "InternetConnectionSuccess", "STATUS_4",
         "STATUS_5", "PING_ERROR", "PING_ERROR_PC", "PING_ERROR_URL_DEVICE", "PING_ERROR_PROVIDER",
         "PING_ERROR_ORVEK", "PING_ERROR_DHCP_CLIENT"}}},
  };
  // The reference stays valid for the rest of the program because it refers to the static above.
  return rows;
}

// Every action class the factory can build has a row.
TEST(ActionOutcomeLists, EveryBuiltActionHasItsListHere) {
  // Default services are enough, because the factory here only answers which codes it can build
  // and constructs no step.
  StepServices services;
  StepFactory factory(services);
  // Only codes registered by this call are checked below, so an action class in the table that
  // this call does not register needs no row.
  factory.RegisterLinkedFamilies();
  const auto& table = StepTypeTable();
  // The table is indexed by step code, so the loop index is the code that IsRegistered and the row
  // lookup use.
  for (std::size_t code = 0; code < table.size(); ++code) {
    // Pages and other non-action kinds have no outcome list to check.
    if (table[code].kind != StepKind::Action) continue;
    if (!factory.IsRegistered(static_cast<uint16_t>(code))) continue;
    // The check runs one way. It fails for a built action class with no row, but a row whose class
    // the factory does not build is never flagged here.
    EXPECT_EQ(Actions().count(std::string(table[code].className)), 1u)
        << table[code].className << " has no outcome list here";
  }
}

// An empty subclass that gives the test the KestrumSteps fixture's set-up and tear-down under its
// own suite name.
class ActionOutcomes : public KestrumSteps {};

// All rows run inside one test. An EXPECT failure lets the remaining classes still run, but a
// failed ASSERT ends the test at that class.
TEST_F(ActionOutcomes, AgainstADeviceThatIsGoneEachNamesOnlyItsOwn) {
  for (const auto& [className, row] : Actions()) {
    // Rows with a reason need something this rig does not provide, so they are not run here.
    if (row.notRunHere) continue;
    // CodeOfClass maps the table's class name back to a step code. An empty result means the name
    // in this table has no code, and the ASSERT then stops the whole loop, leaving later rows
    // unchecked.
    const auto code = StepFactory::CodeOfClass(className);
    ASSERT_TRUE(code.has_value()) << className;
    // Every failure inside this iteration carries the class name, which identifies the row even
    // when the failure comes from deep in the rig.
    SCOPED_TRACE(className);
    // A fresh rig for each action, so channels, settings or console state left by one action
    // cannot shape the next one's outcome.
    DiagRig rig(DiagProfile(""), 300);
    // A single PPPoE routing channel, so actions that look for a dial channel find one and go on
    // to talk to the device.
    rig.SetChannels({{"PPPoE", "Routing"}});
    // The console is stopped before the run, so every action meets a device that does not answer.
    rig.console->Stop();
    // The step is created by its type name from the table at that code, and its transitions are
    // exactly the row's outcomes.
    const StepRun run = rig.Run(StepTypeTable()[*code].typeName, row.outcomes);
    // A run that ends without naming an outcome passes; only an outcome that is actually named is
    // checked.
    if (!run.outcome) continue;
    // The named outcome must be one of the row's own; otherwise the failure message shows the
    // foreign name.
    EXPECT_NE(std::find(row.outcomes.begin(), row.outcomes.end(), *run.outcome), row.outcomes.end())
        << className << " named " << *run.outcome;
  }
}

// A separate suite on the same fixture for the outcome the system adds, kept apart from the
// per-class loop.
class AddedOutcome : public KestrumSteps {};

// The outcome this system adds is named where the scenario has it; elsewhere the step's own
// outcome follows, with the reason logged.
TEST_F(AddedOutcome, IsNamedOnlyWhereTheScenarioHasIt) {
  // With DeviceNotResponse among the transitions, the unanswered save names it instead of its own
  // outcome.
  DiagRig rig(DiagProfile(""));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.console->Stop();
  EXPECT_EQ(
      rig.Run("algoritm_save_login_password", {"DiagADSLStatus", "DeviceNotResponse"}).outcome,
      std::optional<std::string>("DeviceNotResponse"));

  // A second, fresh rig, so the run below does not reuse the first rig's state.
  DiagRig own(DiagProfile(""));
  own.SetChannels({{"PPPoE", "Routing"}});
  // The device is again silent, but this time the transitions hold only the step's own outcome.
  own.console->Stop();
  // Without DeviceNotResponse in the scenario, the step falls back to its own DiagADSLStatus
  // rather than ending the chain on a name the scenario lacks.
  EXPECT_EQ(own.Run("algoritm_save_login_password", {"DiagADSLStatus"}).outcome,
            std::optional<std::string>("DiagADSLStatus"));
  // The rig's log is read to check that the fallback is explained, not just taken.
  const auto& log = own.rig.Log();
  // Both phrases must sit on the same line, so separate lines that mention only the lost
  // connection or only the following outcome do not pass.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("no connection to the device") != std::string::npos &&
           line.find("DiagADSLStatus follows") != std::string::npos;
  }));
}

}  // namespace
