/*
 * Builds the fixed table that turns each numeric step code into its scenario type name, the class
 * name behind it, its kind (page, action or stop) and the rule applied to the NEXT button once a
 * page's buttons exist. Four small constexpr helpers in an anonymous namespace fill in the kind
 * and the NEXT rule, so each table row is a single call. StepTypeTable() hands out the finished
 * array by reference. A code is nothing but a row's position, so a row's meaning depends on where
 * it sits in the initializer and on kStepTypeCount matching the number of rows.
 */
#include "Ordana/engine/StepTypeTable.h"

namespace {

// The default argument makes the two-argument form a page whose NEXT button gets no extra
// handling. A third argument picks another rule: row 7 passes ProviderForm and row 77 passes
// ListSelection, and no other row uses either of those two rules.
constexpr StepTypeRow Page(std::string_view type, std::string_view className,
                           NextRule next = NextRule::None) {
  // The braced list follows StepTypeRow's field order (typeName, className, kind, next). Swapping
  // the two string_view fields in the struct would still compile here but would pair each name
  // with the wrong member, so changes to the struct must be mirrored in all four helpers.
  return {type, className, StepKind::Page, next};
}
// A page that sets its NEXT button itself (UpdateNextButton).
constexpr StepTypeRow OwnNextPage(std::string_view type, std::string_view className) {
  // Gives exactly the row that Page(type, className, NextRule::UpdateNextButton) gives. The rows
  // that spell the rule out, such as 4, 56 and 61, are therefore equivalent to the rows that use
  // this shorthand, such as 177, 198 and 228.
  return Page(type, className, NextRule::UpdateNextButton);
}
// Action rows are never given a NEXT rule because the rule only concerns the step right after a
// page's buttons are built; an action row with a rule other than None would be a row this helper
// cannot produce.
constexpr StepTypeRow Action(std::string_view type, std::string_view className) {
  return {type, className, StepKind::Action, NextRule::None};
}
// A type that builds nothing: the scenario stops there.
constexpr StepTypeRow Stop(std::string_view type) {
  // Pairs an empty class name (a default string_view of size 0) with kind None, so a reader of the
  // table can recognise a stop by its kind alone. In this table only code 6 ("progress") and code
  // 8 ("device_login") are built this way.
  return {type, {}, StepKind::None, NextRule::None};
}

}  // namespace

// Code = row index. Keep the rows in order: the scenario files rely on these codes.
const std::array<StepTypeRow, kStepTypeCount>& StepTypeTable() {
  // A function-local static, so a single array exists and every call returns that same object. The
  // trailing "// N" notes are for readers only: the compiler assigns codes purely by position and
  // will not catch a note that no longer matches. Example: StepTypeTable()[77] is {"sip_provider",
  // "TStepProviderSIP", Page, ListSelection}. To add a type, append it and raise kStepTypeCount to
  // 277. More initializers than kStepTypeCount fails to compile. Fewer leaves the trailing rows
  // value-initialized: empty names, kind Page (the first enumerator) and next None.
  static const std::array<StepTypeRow, kStepTypeCount> table = {{
      Page("html", "TStepWeb"),                                                             // 0
      Page("text", "TStepText"),                                                            // 1
      Page("menu", "TStepMenu"),                                                            // 2
      Action("algoritm_exit", "TStepAlgoritmExit"),                                         // 3
      Page("login_password", "TStepLoginPassword", NextRule::UpdateNextButton),             // 4
      Page("ip_addresses", "TStepIPaddress"),                                               // 5
      Stop("progress"),                                                                     // 6
      Page("provider", "TStepProvider", NextRule::ProviderForm),                            // 7
      Stop("device_login"),                                                                 // 8
      Action("algoritm_device_search", "TStepAlgoritmDeviceSearch"),                        // 9
      Action("algoritm_device_setup", "TSADeviceSetup"),                                    // 10
      Action("algoritm_is_need_ip", "TSAIsNeedIP"),                                         // 11
      Action("algoritm_is_need_login_pass", "TSAIsNeedLoginPass"),                          // 12
      Action("algoritm_load_channels", "TSALoadChannels"),                                  // 13
      Action("algoritm_update_mp", "TSAUpdateMP"),                                          // 14
      Action("algoritm_check_login_pass", "TSACheckLoginPass"),                             // 15
      Action("algoritm_save_IP", "TSASaveIP"),                                              // 16
      Action("algoritm_check_update_MP", "TSACheckUpdateMP"),                               // 17
      Action("algoritm_get_params", "TSAGetParams"),                                        // 18
      Action("algoritm_check_device_setup", "TSACheckDeviceSetup"),                         // 19
      Action("algoritm_set_internet_settings", "TSASetInternetSettings"),                   // 20
      Action("algoritm_check_internet_connection", "TSACheckInternetConnection"),           // 21
      Page("lang", "TStepLang"),                                                            // 22
      Page("manual_regim", "TStepMRegim"),                                                  // 23
      Page("manual_connection", "TStepMConnection"),                                        // 24
      Page("manual_lan_dhcp", "TStepMLANDHCP"),                                             // 25
      Page("manual_lan_ip", "TStepMLANIP"),                                                 // 26
      Page("manual_nat", "TStepMNAT"),                                                      // 27
      Page("manual_ip_addresses", "TStepMIPaddresses"),                                     // 28
      Action("algoritm_manual_is_need_nat", "TSAManualIsNeedNAT"),                          // 29
      Action("algoritm_manual_is_need_connection", "TSAManualIsNeedConnection"),            // 30
      Action("algoritm_device_search_2", "TSADeviceSearch2"),                               // 31
      Page("manual_channel_list", "TStepMChannelList"),                                     // 32
      Action("algoritm_manual_del_channel", "TSADelChannel"),                               // 33
      Action("algoritm_manual_add_channel", "TSAAddChannel"),                               // 34
      Action("algoritm_manual_ceck_login_pass", "TSAManualCeckLoginPass"),                  // 35
      Action("algoritm_manual_is_need_login_pass", "TSAManualIsNeedLoginPass"),             // 36
      Page("step_path", "TStepPath"),                                                       // 37
      Action("algoritm_check_path", "TSACheckPath"),                                        // 38
      Action("algoritm_diag", "TSADiag"),                                                   // 39
      Action("algoritm_check_vpi_vci", "TSACheckVPIVCI"),                                   // 40
      Action("algoritm_diag_trace_dial", "TSADiagTraceDial"),                               // 41
      Action("algoritm_diag_adsl_status", "TSADiagADSLStatus"),                             // 42
      Action("algoritm_diag_channel_status", "TSADiagChannelStatus"),                       // 43
      Action("algoritm_diag_adsl_speed", "TSADiagADSLSpeed"),                               // 44
      Action("algoritm_save_login_password", "TSASaveLoginPassword"),                       // 45
      Action("algoritm_is_need_pvc", "TSAIsNeedPVC"),                                       // 46
      Page("pvc", "TSPVC"),                                                                 // 47
      Page("manual_dns", "TStepMDNS"),                                                      // 48
      Page("manual_modulation", "TStepMModulation"),                                        // 49
      Page("modem_password", "TStepModemPassword"),                                         // 50
      Action("algoritm_check_wanip", "TSACheckWANIP"),                                      // 51
      Action("algoritm_check_pvc", "TSACheckPVC"),                                          // 52
      Action("algoritm_diag_trace_dial_2", "TSADiagTraceDial2"),                            // 53
      Action("algoritm_set_nailed_up", "TSASetNailedUp"),                                   // 54
      Action("algoritm_manual_is_need_ip", "TSAManualIsNeedIP"),                            // 55
      Page("step_device_pass", "TStepDevicePass", NextRule::UpdateNextButton),              // 56
      Action("algoritm_set_device_pass", "TSASetDevicePass"),                               // 57
      Action("algoritm_is_need_device_pass", "TSAIsNeedDevicePass"),                        // 58
      Action("algoritm_set_wlan_off", "TSASetWLANOFF"),                                     // 59
      Action("algoritm_is_wlan_present", "TSAIsWLANPresent"),                               // 60
      Page("wlan", "TStepWLAN", NextRule::UpdateNextButton),                                // 61
      Page("wlan_setup", "TStepWLANsetup"),                                                 // 62
      Action("algoritm_wlan_setup", "TSAWLANsetup"),                                        // 63
      Action("algoritm_is_need_provider", "TSAIsNeedProvider"),                             // 64
      Action("algoritm_check_params_wlan", "TSACheckParamsWLAN"),                           // 65
      Action("algoritm_is_need_static_route", "TSAIsNeedStaticRoute"),                      // 66
      Page("static_route_gate", "TStepStaticRouteGate"),                                    // 67
      Action("algoritm_sys_reboot", "TSA_SYS_REBOOT"),                                      // 68
      Action("algoritm_static_route_setup", "TSAStaticRouteSetup"),                         // 69
      Action("algoritm_check_internet_connection_wan", "TSACheckInternetConnectionWAN"),    // 70
      Page("dmz", "TStepDMZ"),                                                              // 71
      Action("algoritm_check_dmz", "TSACheckDMZ"),                                          // 72
      Action("algoritm_wan_is_static", "TSAWANIsStatic"),                                   // 73
      Page("wan_ip", "TStepWAN_IP"),                                                        // 74
      Action("algoritm_wan_is_need_login_password", "TSAWANIsNeedLoginPassword"),           // 75
      Action("algoritm_second_device_search", "TSASecondDeviceSearch"),                     // 76
      Page("sip_provider", "TStepProviderSIP", NextRule::ListSelection),                    // 77
      Page("sip_phone_user_pass", "TStepPhoneUserPassSIP", NextRule::UpdateNextButton),     // 78
      Action("sip_setup_a", "TSASIPSetup"),                                                 // 79
      Action("sip_diag_a", "TSASIPDiag"),                                                   // 80
      Action("algoritm_check_device_type", "TSACheckDeviceType"),                           // 81
      Action("algoritm_wan_wlan_scan", "TSA_WAN_WLAN_Scan"),                                // 82
      Page("step_wan_wlan_list", "TS_WAN_WLAN_List"),                                       // 83
      Page("step_wan_wlan_key", "TS_WAN_WLAN_Key"),                                         // 84
      Page("step_wan_wlan_ip", "TS_WAN_WLAN_IP"),                                           // 85
      Page("step_wan_wlan_pppoe", "TS_WAN_WLAN_PPPoE", NextRule::UpdateNextButton),         // 86
      Page("step_wan_wlan_pptp", "TS_WAN_WLAN_PPTP", NextRule::UpdateNextButton),           // 87
      Action("step_wan_wlan_setup", "TSA_WAN_WLAN_SETUP"),                                  // 88
      Action("step_wan_wlan_none", "TSA_WAN_WLAN_NONE"),                                    // 89
      Action("algoritm_wan_wlan_check_status", "TSA_WAN_WLAN_CHECK_STATUS"),                // 90
      Action("algoritm_wan_check_internet", "TSA_WAN_CHECK_INTERNET"),                      // 91
      Page("step_wan_sroute_list", "TS_WAN_SROUTE_LIST"),                                   // 92
      Page("step_wan_sroute", "TS_WAN_SROUTE"),                                             // 93
      Action("algoritm_wan_sroute_add", "TSA_WAN_SROUTE_ADD"),                              // 94
      Action("algoritm_wan_sroute_edit", "TSA_WAN_SROUTE_EDIT"),                            // 95
      Action("algoritm_wan_sroute_delete", "TSA_WAN_SROUTE_DELETE"),                        // 96
      Action("algoritm_wan_sroute_save", "TSA_WAN_SROUTE_SAVE"),                            // 97
      Action("algoritm_wan_sroute_get_gate", "TSA_WAN_SROUTE_GET_GATE"),                    // 98
      Action("algoritm_wan_sroute_setup", "TSA_WAN_SROUTE_SETUP"),                          // 99
      Action("algoritm_wan_no_sroute", "TSA_WAN_NO_SROUTE"),                                // 100
      Action("algoritm_wan_wlan_check_vpn", "TSA_WAN_WLAN_CHECK_VPN"),                      // 101
      Action("algoritm_wan_wlan_check_ip", "TSA_WAN_WLAN_CHECK_IP"),                        // 102
      Action("algoritm_wan_wlan_check_sroute", "TSA_WAN_WLAN_CHECK_SROUTE"),                // 103
      Page("step_wan_wlan_ap_num", "TS_WAN_WLAN_AP_NUM"),                                   // 104
      Action("algoritm_wan_wlan_ap_setup", "TSA_WAN_WLAN_AP_SETUP"),                        // 105
      Action("algoritm_wan_wlan_ap_init_new", "TSA_WAN_WLAN_AP_INIT_NEW"),                  // 106
      Action("algoritm_wan_wlan_ap_init_add", "TSA_WAN_WLAN_AP_INIT_ADD"),                  // 107
      Action("algoritm_wan_wlan_init", "TSA_WAN_WLAN_INIT"),                                // 108
      Action("algoritm_wan_wlan_wad_init", "TSA_WAN_WLAN_WAD_INIT"),                        // 109
      Action("algoritm_wan_wlan_wad_check", "TSA_WAN_WLAN_WAD_CHECK"),                      // 110
      Page("step_sip_report", "TS_SIP_REPORT"),                                             // 111
      Page("step_get_vpi_vci", "TS_GET_VPI_VCI"),                                           // 112
      Action("step_sip_update_fw", "TSA_SIP_UPDATE_FW"),                                    // 113
      Action("step_sip_update_fw_check", "TSA_SIP_UPDATE_FW_CHECK"),                        // 114
      Action("algoritm_is_need_get_vpi_vci", "TSA_IS_NEED_GET_VPI_VCI"),                    // 115
      Action("algoritm_sip_report", "TSA_SIP_REPORT"),                                      // 116
      Page("menu_main", "TStepMenuMain"),                                                   // 117
      Page("step_wan_wlan_list_new", "TS_WAN_WLAN_List_New"),                               // 118
      Action("algoritm_wan_wlan_ap_new_or_add", "TSA_WAN_WLAN_AP_NEW_OR_ADD"),              // 119
      Action("algoritm_wan_clone", "TSA_WAN_CLONE"),                                        // 120
      Action("algoritm_http_fu", "TSA_HTTP_FU"),                                            // 121
      Action("algoritm_set_flag_wlan_scan_on", "TSA_SET_FLAG_WLAN_SCAN_ON"),                // 122
      Action("algoritm_set_device_pass_sip", "TSASetDevicePassSIP"),                        // 123
      Action("algoritm_set_second_product_model", "TSASetSecondProductModel"),              // 124
      Action("algoritm_check_wan_link_status", "TSA_CHECK_WAN_LINK_STATUS"),                // 125
      Action("algoritm_check_wlan_scan_type", "TSA_CHECK_WLAN_SCAN_TYPE"),                  // 126
      Action("algoritm_wan_wlan_gate_setup", "TSA_WAN_WLAN_GATE_SETUP"),                    // 127
      Action("algoritm_wan_wlan_ip_check", "TSA_WAN_WLAN_IP_CHECK"),                        // 128
      Action("algoritm_wan_pppoe_pptp", "TSA_WAN_PPPOE_PPTP"),                              // 129
      Action("algoritm_check_idented_device", "TSA_CheckIdentedDevice"),                    // 130
      Action("algoritm_check_idented_device_2", "TSA_CheckIdentedDevice2"),                 // 131
      Action("algoritm_is_need_fu", "TSA_IS_NEED_FU"),                                      // 132
      Action("algoritm_get_check_mac", "TSA_GET_CHECK_MAC"),                                // 133
      Action("step_mac", "TSA_MAC_000000000000"),                                           // 134
      Action("algoritm_rollback_adapters", "TSA_RollbackAdapters"),                         // 135
      Action("algoritm_before_internet_setup_720", "TSA_BEFORE_INTERNET_SETUP_720"),        // 136
      Action("algoritm_wan_wlan_key_check", "TSA_WAN_WLAN_KEY_CHECK"),                      // 137
      Action("algoritm_check_wifi_ssid", "TSA_CHECK_WIFI_SSID"),                            // 138
      Page("select_ssid", "TStepSelectSSID"),                                               // 139
      Action("algoritm_pppoe_pass_through", "TSA_PPPoE_pass_through"),                      // 140
      Page("step_annnex", "TStepAnnex"),                                                    // 141
      Action("algoritm_is_need_annnex", "TSA_IsNeedAnnex"),                                 // 142
      Action("algoritm_adsl_wlan_scan", "TSA_ADSL_WLAN_SCAN"),                              // 143
      Action("algoritm_set_annex", "TSA_SET_ANNEX"),                                        // 144
      Action("new_a_adscom", "TNEW_A_ADS_COM"),                                             // 145
      Page("new_list_devices", "TNEW_ListDevices"),                                         // 146
      Action("new_ident_device", "TNEW_IdentDevice"),                                       // 147
      Action("pw_a_check", "TPW_A_Check"),                                                  // 148
      Page("pw_listdak", "TPW_ListDAK"),                                                    // 149
      Action("pw_a_setup", "TPW_A_Setup"),                                                  // 150
      Page("wan_wlan_8021x", "TS_WAN_WLAN_8021X", NextRule::UpdateNextButton),              // 151
      Page("wan_wlan_l2tp", "TS_WAN_WLAN_L2TP", NextRule::UpdateNextButton),                // 152
      Page("new_list_ip", "TNEW_ListIP"),                                                   // 153
      Action("new_a_check_dev_count", "TNEW_A_CheckDevCount"),                              // 154
      Action("pw_a_check_dak", "TPW_A_CheckDAK"),                                           // 155
      Action("sa_mac_curr", "TSA_MAC_CURR"),                                                // 156
      Page("s_wan_mac", "TS_WAN_MAC", NextRule::UpdateNextButton),                          // 157
      Action("sa_mac_pc", "TSA_MAC_PC"),                                                    // 158
      Action("sa_check_sip_provider", "TSA_CHECK_SIP_PROVIDER"),                            // 159
      Page("step_sip_user_login_2", "TS_SIP_USER_LOGIN_2", NextRule::UpdateNextButton),     // 160
      Page("step_web2radio", "TStepWeb2Radio"),                                             // 161
      Action("new_a_check_fw", "TNEW_A_CHECK_FW"),                                          // 162
      Action("pfa_check_device", "TPFA_CHECK_DEVICE"),                                      // 163
      Action("pfa_set_upnp_on_off", "TPFA_SET_UPNP_ON_OFF"),                                // 164
      Action("pfa_setup", "TPFA_SETUP"),                                                    // 165
      Page("pfs_rules_list", "TPFS_RULES_LIST"),                                            // 166
      Action("pfa_prepare", "TPFA_PREPARE"),                                                // 167
      Action("sa_sip_check_ppp", "TSA_SIP_CHECK_PPP"),                                      // 168
      Action("sa_sip_run_web", "TSA_SIP_RUN_WEB"),                                          // 169
      Action("vog_sa_internet_init", "TVOG_SA_Internet_Init"),                              // 170
      Action("vog_sa_internet_checkwanlinkstatus", "TVOG_SA_Internet_CheckWANLinkStatus"),  // 171
      Action("vog_sa_wan_clone", "TVOG_SA_WAN_CLONE"),                                      // 172
      Action("vog_sa_internet_setup", "TVOG_SA_INTERNET_SETUP"),                            // 173
      Action("vog_sa_check_internet_connection", "TVOG_SA_CheckInternetConnection"),        // 174
      Action("vog_sa_set_bridge", "TVOG_SA_SetBridge"),                                     // 175
      Page("vog_sip_dial_mode", "TVOG_SIP_DIAL_MODE"),                                      // 176
      OwnNextPage("vog_sip_dial_codes", "TVOG_SIP_DIAL_CODES"),                             // 177
      Action("vog_sip_sa_ch1_dial_codes_manual", "TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL"),      // 178
      OwnNextPage("vog_sip_dial_codes_manual", "TVOG_SIP_DIAL_CODES_MANUAL"),               // 179
      Action("vog_sip_sa_ch2_dial_codes_manual", "TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL"),      // 180
      Page("vog_sip_dial_redirect", "TVOG_SIP_DIAL_REDIRECT"),                              // 181
      Action("vog_sip_is_need_dial_ldi", "TVOG_SIP_IsNeedDialLDI"),                         // 182
      Page("vog_sip_dial_ldi", "TVOG_SIP_DIAL_LDI"),                                        // 183
      Action("vog_sip_sa_ch1_dial_ldi_manual", "TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL"),          // 184
      Page("vog_sip_dial_ldi_manual", "TVOG_SIP_DIAL_LDI_MANUAL"),                          // 185
      Action("vog_sip_sa_ch2_dial_ldi_manual", "TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL"),          // 186
      Action("vog_sip_sa_setup", "TVOG_SIP_SA_SETUP"),                                      // 187
      Action("vog_sip_sa_diag", "TVOG_SIP_SA_DIAG"),                                        // 188
      Action("algoritm_manual_edit_channel_2", "TAlgoritmManualEditChannel2"),              // 189
      Action("vog_sa_set_router", "TVOG_SA_SetRouter"),                                     // 190
      Page("vog_sip_dial_redirect_ic", "TVOG_SIP_DIAL_REDIRECT_IC"),                        // 191
      Action("vog_sip_sa_is_need_dial_rules", "TVOG_SIP_SA_IsNeedDialRules"),               // 192
      Action("vog_sip_sa_setup_dial_rules", "TVOG_SIP_SA_SETUP_DIAL_RULES"),                // 193
      Action("hql_sa_internet_init", "THQL_SA_InternetInit"),                               // 194
      Action("hql_sa_wan_clone", "THQL_SA_WAN_CLONE"),                                      // 195
      Action("hql_sa_internet_setup", "THQL_SA_INTERNET_SETUP"),                            // 196
      Action("hql_sa_check_internet_connection", "THQL_SA_CheckInternetConnection"),        // 197
      OwnNextPage("hql_s_8021x", "THQL_S_8021X"),                                           // 198
      Action("hql_sa_port_mapping_prepare", "THQL_SA_PortMapping_PREPARE"),                 // 199
      Page("hql_s_port_mapping", "THQL_S_PortMapping"),                                     // 200
      Action("hql_sa_port_mapping_setup", "THQL_SA_PortMapping_SETUP"),                     // 201
      OwnNextPage("hql_s_wan_pptp", "THQL_S_WAN_PPTP"),                                     // 202
      OwnNextPage("hql_s_wan_pppoe", "THQL_S_WAN_PPPoE"),                                   // 203
      Action("vog_sip_sa_get_codec", "TVOG_SIP_SA_GET_CODEC"),                              // 204
      Page("vog_sip_codec", "TVOG_SIP_CODEC"),                                              // 205
      Action("vog_sip_sa_set_codec", "TVOG_SIP_SA_SET_CODEC"),                              // 206
      Action("vog_sa_check_mode_router_bridge", "TVOG_SA_CHECK_MODE_ROUTER_BRIDGE"),        // 207
      Action("vog_sa_check_pstn_call", "TVOG_SA_CHECK_PSTN_CALL"),                          // 208
      Action("vog_sa_check_hostname", "TVOG_SA_CHECK_HOSTNAME"),                            // 209
      Action("vog_sa_set_hostname", "TVOG_SA_SET_HOSTNAME"),                                // 210
      Page("vog_radio_menu_router_bridge", "TVOG_RADIO_MENU_ROUTER_BRIDGE"),                // 211
      Action("vog_sa_check_radio_menu", "TVOG_SA_CHECK_RADIO_MENU"),                        // 212
      Action("vog_sa_check_ethernet", "TVOG_SA_CHECK_ETHERNET"),                            // 213
      Action("vog_sa_check_wan_status", "TVOG_SA_CHECK_WAN_STATUS"),                        // 214
      Action("vog_sa_check_type_master", "TVOG_SA_CHECK_TYPE_MASTER"),                      // 215
      Page("vog_sip_play_dial rules", "TVOG_SIP_PlayDialRules"),                            // 216
      Action("hql_pw_a_check", "THQL_PW_A_Check"),                                          // 217
      Action("hql_pw_a_setup", "THQL_PW_A_Setup"),                                          // 218
      Page("hql_pw_s_mac_list", "THQL_PW_S_MAC_LIST"),                                      // 219
      Action("hql_pw_a_mac_list_check", "THQL_PW_A_MAC_LIST_CHECK"),                        // 220
      Action("hql_pw_a_check_new", "THQL_PW_A_CHECK_NEW"),                                  // 221
      Action("hql_pw_a_check_reg_encrypt", "THQL_PW_A_CHECK_REG_ENCRYPT"),                  // 222
      Action("hql_pw_a_set_off", "THQL_PW_A_SET_OFF"),                                      // 223
      Action("hql_pw_a_check_encryp_manual", "THQL_PW_A_CHECK_ENCRYPT_MANUAL"),             // 224
      Action("sa_is_need_clone_mac", "TSA_IS_NEED_CLONE_MAC"),                              // 225
      Action("hql_sa_check_mac", "THQL_SA_CHECK_MAC"),                                      // 226
      Action("hql_pw2_a_init", "THQL_PW2_A_INIT"),                                          // 227
      OwnNextPage("hql_pw2_main_form", "THQL_PW2_MAIN_FORM"),                               // 228
      Action("hql_pw2_a_set_nmk", "THQL_PW2_A_SET_NMK"),                                    // 229
      OwnNextPage("hql_pw2_dak_add", "THQL_PW2_DAK_ADD"),                                   // 230
      Action("hql_pw2_a_dak_setup", "THQL_PW2_A_DAK_SETUP"),                                // 231
      Action("hql_pw2_a_check_onoff", "THQL_PW2_A_CHECK_ONOFF"),                            // 232
      Action("hql_sa_get_status", "THQL_SA_GET_STATUS"),                                    // 233
      Page("s_port_mapping_720", "TS_PORT_MAPPING"),                                        // 234
      Action("sa_port_mapping_setup_720", "TSA_PORT_MAPPING_SETUP"),                        // 235
      OwnNextPage("hql_s_wan_l2tp", "THQL_S_WAN_L2TP"),                                     // 236
      Action("hql_sa_check_no_filter_mac", "THQL_SA_CHECK_NO_FILTER_MAC"),                  // 237
      Action("hql_sa_check_internet", "THQL_SA_CHECK_INTERNET"),                            // 238
      Action("hql_sa_check_status_wlan", "THQL_SA_CHECK_STATUS_WLAN"),                      // 239
      Action("global_sa_check_device_model", "TGLOBAL_SA_CHECK_DEVICE_MODEL"),              // 240
      Action("hql_sa_check_status_hpav", "THQL_SA_CHECK_STATUS_HPAV"),                      // 241
      Action("hql_sa_check_wlan_secured", "THQL_SA_CHECK_WLAN_SECURED"),                    // 242
      Action("hql_pw3_a_read_nmk", "THQL_PW3_A_READ_NMK"),                                  // 243
      Page("hql_pw3_select_mode", "THQL_PW3_SELECT_MODE"),                                  // 244
      Action("hql_pw3_a_set_mode", "THQL_PW3_A_SET_MODE"),                                  // 245
      Action("hql_pw3_a_save_dak_list", "THQL_PW3_A_SAVE_DAK_LIST"),                        // 246
      Page("hql_pw3_dak_list", "THQL_PW3_DAK_LIST"),                                        // 247
      Action("hql_pw3_a_save_dak_list2", "THQL_PW3_A_SAVE_DAK_LIST2"),                      // 248
      Action("new_a_check_adapters", "TNEW_A_CHECK_ADAPTERS"),                              // 249
      Action("new_a_check_wifi_adapter", "TNEW_A_CHECK_WIFI_ADAPTERS"),                     // 250
      Action("hql_sa_check_iptv_hpav", "THQL_SA_CHECK_IPTV_HPAV"),                          // 251
      Action("vog_sa_check_status_sip", "TVOG_SA_CHECK_STATUS_SIP"),                        // 252
      Action("720_sa_check_wan_link_status", "T720_SA_CHECK_WAN_LINK_STATUS"),              // 253
      Action("720_sa_wan_clone", "T720_SA_WAN_CLONE"),                                      // 254
      Action("720_sa_internet_setup", "T720_SA_INTERNET_SETUP"),                            // 255
      Action("720_sa_check_internet_connection", "T720_SA_CHECK_INTERNET_CONNECTION"),      // 256
      Action("720_sa_wlan_init", "T720_SA_WLAN_INIT"),                                      // 257
      Action("720_sa_wlan_setup", "T720_SA_WLAN_SETUP"),                                    // 258
      Page("s_pvc_voip", "TSPVC_VOIP"),                                                     // 259
      Action("sa_is_need_vpn", "TSA_IsNeedVPN"),                                            // 260
      Page("s_vpn", "TS_VPN"),                                                              // 261
      Action("sa_util", "TSA_UTIL"),                                                        // 262
      Action("sa_is_need_vpn_ethernet", "TSA_IsNeedVPN_Ethernet"),                          // 263
      Page("sa_vpn_ethernet", "TSA_VPN_ETHERNET", NextRule::UpdateNextButton),              // 264
      Action("9108_sa_update_mp", "T9108_SA_UpdateMP"),                                     // 265
      Action("9108_sa_internet_setup", "T9108_SA_INTERNET_SETUP"),                          // 266
      Action("9108_sa_check_internet_connection", "T9108_SA_CheckInternetConnection"),      // 267
      Page("vog_sip_fax", "TVOG_SIP_FAX"),                                                  // 268
      Action("vog_sip_sa_is_fax", "TVOG_SIP_SA_IS_FAX"),                                    // 269
      Action("adsl_check_status", "TSA_ADSL_CHECK_STATUS"),                                 // 270
      Action("adsl_check_adsl", "TADSL_CHECK_ADSL"),                                        // 271
      Action("slv_sa_get_mode", "TSLV_SA_GET_MODE"),                                        // 272
      Action("slv_sa_set_mode", "TSLV_SA_SET_MODE"),                                        // 273
      Action("eth_sa_set_lan_ip", "TETH_SA_SET_LAN_IP"),                                    // 274
      Action("sa_wan_account_page", "TSAWanAccountPage"),                                   // 275
  }};
  // The returned reference stays valid for the rest of the program. The string_views in each row
  // point at string literals, which also have static storage, so callers may keep rows or names
  // without copying them.
  return table;
}
