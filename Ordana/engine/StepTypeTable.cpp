#include "Ordana/engine/StepTypeTable.h"

// Code = row index. Keep the rows in order: the scenario files rely on these codes.
const std::array<StepTypeRow, kStepTypeCount>& StepTypeTable() {
  static const std::array<StepTypeRow, kStepTypeCount> table = {{
      {"html", "TStepWeb", StepKind::Page, NextRule::None},                                  // 0
      {"text", "TStepText", StepKind::Page, NextRule::None},                                 // 1
      {"menu", "TStepMenu", StepKind::Page, NextRule::None},                                 // 2
      {"algoritm_exit", "TStepAlgoritmExit", StepKind::Action, NextRule::None},              // 3
      {"login_password", "TStepLoginPassword", StepKind::Page, NextRule::UpdateNextButton},  // 4
      {"ip_addresses", "TStepIPaddress", StepKind::Page, NextRule::None},                    // 5
      {"progress", "", StepKind::None, NextRule::None},                                      // 6
      {"provider", "TStepProvider", StepKind::Page, NextRule::ProviderForm},                 // 7
      {"device_login", "", StepKind::None, NextRule::None},                                  // 8
      {"algoritm_device_search", "TStepAlgoritmDeviceSearch", StepKind::Action,
       NextRule::None},                                                               // 9
      {"algoritm_device_setup", "TSADeviceSetup", StepKind::Action, NextRule::None},  // 10
      {"algoritm_is_need_ip", "TSAIsNeedIP", StepKind::Action, NextRule::None},       // 11
      {"algoritm_is_need_login_pass", "TSAIsNeedLoginPass", StepKind::Action,
       NextRule::None},                                                                      // 12
      {"algoritm_load_channels", "TSALoadChannels", StepKind::Action, NextRule::None},       // 13
      {"algoritm_update_mp", "TSAUpdateMP", StepKind::Action, NextRule::None},               // 14
      {"algoritm_check_login_pass", "TSACheckLoginPass", StepKind::Action, NextRule::None},  // 15
      {"algoritm_save_IP", "TSASaveIP", StepKind::Action, NextRule::None},                   // 16
      {"algoritm_check_update_MP", "TSACheckUpdateMP", StepKind::Action, NextRule::None},    // 17
      {"algoritm_get_params", "TSAGetParams", StepKind::Action, NextRule::None},             // 18
      {"algoritm_check_device_setup", "TSACheckDeviceSetup", StepKind::Action,
       NextRule::None},  // 19
      {"algoritm_set_internet_settings", "TSASetInternetSettings", StepKind::Action,
       NextRule::None},  // 20
      {"algoritm_check_internet_connection", "TSACheckInternetConnection", StepKind::Action,
       NextRule::None},                                                              // 21
      {"lang", "TStepLang", StepKind::Page, NextRule::None},                         // 22
      {"manual_regim", "TStepMRegim", StepKind::Page, NextRule::None},               // 23
      {"manual_connection", "TStepMConnection", StepKind::Page, NextRule::None},     // 24
      {"manual_lan_dhcp", "TStepMLANDHCP", StepKind::Page, NextRule::None},          // 25
      {"manual_lan_ip", "TStepMLANIP", StepKind::Page, NextRule::None},              // 26
      {"manual_nat", "TStepMNAT", StepKind::Page, NextRule::None},                   // 27
      {"manual_ip_addresses", "TStepMIPaddresses", StepKind::Page, NextRule::None},  // 28
      {"algoritm_manual_is_need_nat", "TSAManualIsNeedNAT", StepKind::Action,
       NextRule::None},  // 29
      {"algoritm_manual_is_need_connection", "TSAManualIsNeedConnection", StepKind::Action,
       NextRule::None},                                                                    // 30
      {"algoritm_device_search_2", "TSADeviceSearch2", StepKind::Action, NextRule::None},  // 31
      {"manual_channel_list", "TStepMChannelList", StepKind::Page, NextRule::None},        // 32
      {"algoritm_manual_del_channel", "TSADelChannel", StepKind::Action, NextRule::None},  // 33
      {"algoritm_manual_add_channel", "TSAAddChannel", StepKind::Action, NextRule::None},  // 34
      {"algoritm_manual_ceck_login_pass", "TSAManualCeckLoginPass", StepKind::Action,
       NextRule::None},  // 35
      {"algoritm_manual_is_need_login_pass", "TSAManualIsNeedLoginPass", StepKind::Action,
       NextRule::None},                                                                      // 36
      {"step_path", "TStepPath", StepKind::Page, NextRule::None},                            // 37
      {"algoritm_check_path", "TSACheckPath", StepKind::Action, NextRule::None},             // 38
      {"algoritm_diag", "TSADiag", StepKind::Action, NextRule::None},                        // 39
      {"algoritm_check_vpi_vci", "TSACheckVPIVCI", StepKind::Action, NextRule::None},        // 40
      {"algoritm_diag_trace_dial", "TSADiagTraceDial", StepKind::Action, NextRule::None},    // 41
      {"algoritm_diag_adsl_status", "TSADiagADSLStatus", StepKind::Action, NextRule::None},  // 42
      {"algoritm_diag_channel_status", "TSADiagChannelStatus", StepKind::Action,
       NextRule::None},                                                                    // 43
      {"algoritm_diag_adsl_speed", "TSADiagADSLSpeed", StepKind::Action, NextRule::None},  // 44
      {"algoritm_save_login_password", "TSASaveLoginPassword", StepKind::Action,
       NextRule::None},                                                                       // 45
      {"algoritm_is_need_pvc", "TSAIsNeedPVC", StepKind::Action, NextRule::None},             // 46
      {"pvc", "TSPVC", StepKind::Page, NextRule::None},                                       // 47
      {"manual_dns", "TStepMDNS", StepKind::Page, NextRule::None},                            // 48
      {"manual_modulation", "TStepMModulation", StepKind::Page, NextRule::None},              // 49
      {"modem_password", "TStepModemPassword", StepKind::Page, NextRule::None},               // 50
      {"algoritm_check_wanip", "TSACheckWANIP", StepKind::Action, NextRule::None},            // 51
      {"algoritm_check_pvc", "TSACheckPVC", StepKind::Action, NextRule::None},                // 52
      {"algoritm_diag_trace_dial_2", "TSADiagTraceDial2", StepKind::Action, NextRule::None},  // 53
      {"algoritm_set_nailed_up", "TSASetNailedUp", StepKind::Action, NextRule::None},         // 54
      {"algoritm_manual_is_need_ip", "TSAManualIsNeedIP", StepKind::Action, NextRule::None},  // 55
      {"step_device_pass", "TStepDevicePass", StepKind::Page, NextRule::None},                // 56
      {"algoritm_set_device_pass", "TSASetDevicePass", StepKind::Action, NextRule::None},     // 57
      {"algoritm_is_need_device_pass", "TSAIsNeedDevicePass", StepKind::Action,
       NextRule::None},                                                                        // 58
      {"algoritm_set_wlan_off", "TSASetWLANOFF", StepKind::Action, NextRule::None},            // 59
      {"algoritm_is_wlan_present", "TSAIsWLANPresent", StepKind::Action, NextRule::None},      // 60
      {"wlan", "TStepWLAN", StepKind::Page, NextRule::None},                                   // 61
      {"wlan_setup", "TStepWLANsetup", StepKind::Page, NextRule::None},                        // 62
      {"algoritm_wlan_setup", "TSAWLANsetup", StepKind::Action, NextRule::None},               // 63
      {"algoritm_is_need_provider", "TSAIsNeedProvider", StepKind::Action, NextRule::None},    // 64
      {"algoritm_check_params_wlan", "TSACheckParamsWLAN", StepKind::Action, NextRule::None},  // 65
      {"algoritm_is_need_static_route", "TSAIsNeedStaticRoute", StepKind::Action,
       NextRule::None},                                                               // 66
      {"static_route_gate", "TStepStaticRouteGate", StepKind::Page, NextRule::None},  // 67
      {"algoritm_sys_reboot", "TSA_SYS_REBOOT", StepKind::Action, NextRule::None},    // 68
      {"algoritm_static_route_setup", "TSAStaticRouteSetup", StepKind::Action,
       NextRule::None},  // 69
      {"algoritm_check_internet_connection_wan", "TSACheckInternetConnectionWAN", StepKind::Action,
       NextRule::None},                                                                // 70
      {"dmz", "TStepDMZ", StepKind::Page, NextRule::None},                             // 71
      {"algoritm_check_dmz", "TSACheckDMZ", StepKind::Action, NextRule::None},         // 72
      {"algoritm_wan_is_static", "TSAWANIsStatic", StepKind::Action, NextRule::None},  // 73
      {"wan_ip", "TStepWAN_IP", StepKind::Page, NextRule::None},                       // 74
      {"algoritm_wan_is_need_login_password", "TSAWANIsNeedLoginPassword", StepKind::Action,
       NextRule::None},  // 75
      {"algoritm_second_device_search", "TSASecondDeviceSearch", StepKind::Action,
       NextRule::None},                                                               // 76
      {"sip_provider", "TStepProviderSIP", StepKind::Page, NextRule::ListSelection},  // 77
      {"sip_phone_user_pass", "TStepPhoneUserPassSIP", StepKind::Page,
       NextRule::UpdateNextButton},                                                            // 78
      {"sip_setup_a", "TSASIPSetup", StepKind::Action, NextRule::None},                        // 79
      {"sip_diag_a", "TSASIPDiag", StepKind::Action, NextRule::None},                          // 80
      {"algoritm_check_device_type", "TSACheckDeviceType", StepKind::Action, NextRule::None},  // 81
      {"algoritm_wan_wlan_scan", "TSA_WAN_WLAN_Scan", StepKind::Action, NextRule::None},       // 82
      {"step_wan_wlan_list", "TS_WAN_WLAN_List", StepKind::Page, NextRule::None},              // 83
      {"step_wan_wlan_key", "TS_WAN_WLAN_Key", StepKind::Page, NextRule::None},                // 84
      {"step_wan_wlan_ip", "TS_WAN_WLAN_IP", StepKind::Page, NextRule::None},                  // 85
      {"step_wan_wlan_pppoe", "TS_WAN_WLAN_PPPoE", StepKind::Page,
       NextRule::UpdateNextButton},                                                            // 86
      {"step_wan_wlan_pptp", "TS_WAN_WLAN_PPTP", StepKind::Page, NextRule::UpdateNextButton},  // 87
      {"step_wan_wlan_setup", "TSA_WAN_WLAN_SETUP", StepKind::Action, NextRule::None},         // 88
      {"step_wan_wlan_none", "TSA_WAN_WLAN_NONE", StepKind::Action, NextRule::None},           // 89
      {"algoritm_wan_wlan_check_status", "TSA_WAN_WLAN_CHECK_STATUS", StepKind::Action,
       NextRule::None},  // 90
      {"algoritm_wan_check_internet", "TSA_WAN_CHECK_INTERNET", StepKind::Action,
       NextRule::None},                                                                       // 91
      {"step_wan_sroute_list", "TS_WAN_SROUTE_LIST", StepKind::Page, NextRule::None},         // 92
      {"step_wan_sroute", "TS_WAN_SROUTE", StepKind::Page, NextRule::None},                   // 93
      {"algoritm_wan_sroute_add", "TSA_WAN_SROUTE_ADD", StepKind::Action, NextRule::None},    // 94
      {"algoritm_wan_sroute_edit", "TSA_WAN_SROUTE_EDIT", StepKind::Action, NextRule::None},  // 95
      {"algoritm_wan_sroute_delete", "TSA_WAN_SROUTE_DELETE", StepKind::Action,
       NextRule::None},                                                                       // 96
      {"algoritm_wan_sroute_save", "TSA_WAN_SROUTE_SAVE", StepKind::Action, NextRule::None},  // 97
      {"algoritm_wan_sroute_get_gate", "TSA_WAN_SROUTE_GET_GATE", StepKind::Action,
       NextRule::None},  // 98
      {"algoritm_wan_sroute_setup", "TSA_WAN_SROUTE_SETUP", StepKind::Action,
       NextRule::None},                                                                   // 99
      {"algoritm_wan_no_sroute", "TSA_WAN_NO_SROUTE", StepKind::Action, NextRule::None},  // 100
      {"algoritm_wan_wlan_check_vpn", "TSA_WAN_WLAN_CHECK_VPN", StepKind::Action,
       NextRule::None},  // 101
      {"algoritm_wan_wlan_check_ip", "TSA_WAN_WLAN_CHECK_IP", StepKind::Action,
       NextRule::None},  // 102
      {"algoritm_wan_wlan_check_sroute", "TSA_WAN_WLAN_CHECK_SROUTE", StepKind::Action,
       NextRule::None},                                                                // 103
      {"step_wan_wlan_ap_num", "TS_WAN_WLAN_AP_NUM", StepKind::Page, NextRule::None},  // 104
      {"algoritm_wan_wlan_ap_setup", "TSA_WAN_WLAN_AP_SETUP", StepKind::Action,
       NextRule::None},  // 105
      {"algoritm_wan_wlan_ap_init_new", "TSA_WAN_WLAN_AP_INIT_NEW", StepKind::Action,
       NextRule::None},  // 106
      {"algoritm_wan_wlan_ap_init_add", "TSA_WAN_WLAN_AP_INIT_ADD", StepKind::Action,
       NextRule::None},                                                                   // 107
      {"algoritm_wan_wlan_init", "TSA_WAN_WLAN_INIT", StepKind::Action, NextRule::None},  // 108
      {"algoritm_wan_wlan_wad_init", "TSA_WAN_WLAN_WAD_INIT", StepKind::Action,
       NextRule::None},  // 109
      {"algoritm_wan_wlan_wad_check", "TSA_WAN_WLAN_WAD_CHECK", StepKind::Action,
       NextRule::None},                                                               // 110
      {"step_sip_report", "TS_SIP_REPORT", StepKind::Page, NextRule::None},           // 111
      {"step_get_vpi_vci", "TS_GET_VPI_VCI", StepKind::Page, NextRule::None},         // 112
      {"step_sip_update_fw", "TSA_SIP_UPDATE_FW", StepKind::Action, NextRule::None},  // 113
      {"step_sip_update_fw_check", "TSA_SIP_UPDATE_FW_CHECK", StepKind::Action,
       NextRule::None},  // 114
      {"algoritm_is_need_get_vpi_vci", "TSA_IS_NEED_GET_VPI_VCI", StepKind::Action,
       NextRule::None},                                                                    // 115
      {"algoritm_sip_report", "TSA_SIP_REPORT", StepKind::Action, NextRule::None},         // 116
      {"menu_main", "TStepMenuMain", StepKind::Page, NextRule::None},                      // 117
      {"step_wan_wlan_list_new", "TS_WAN_WLAN_List_New", StepKind::Page, NextRule::None},  // 118
      {"algoritm_wan_wlan_ap_new_or_add", "TSA_WAN_WLAN_AP_NEW_OR_ADD", StepKind::Action,
       NextRule::None},                                                           // 119
      {"algoritm_wan_clone", "TSA_WAN_CLONE", StepKind::Action, NextRule::None},  // 120
      {"algoritm_http_fu", "TSA_HTTP_FU", StepKind::Action, NextRule::None},      // 121
      {"algoritm_set_flag_wlan_scan_on", "TSA_SET_FLAG_WLAN_SCAN_ON", StepKind::Action,
       NextRule::None},  // 122
      {"algoritm_set_device_pass_sip", "TSASetDevicePassSIP", StepKind::Action,
       NextRule::None},  // 123
      {"algoritm_set_second_product_model", "TSASetSecondProductModel", StepKind::Action,
       NextRule::None},  // 124
      {"algoritm_check_wan_link_status", "TSA_CHECK_WAN_LINK_STATUS", StepKind::Action,
       NextRule::None},  // 125
      {"algoritm_check_wlan_scan_type", "TSA_CHECK_WLAN_SCAN_TYPE", StepKind::Action,
       NextRule::None},  // 126
      {"algoritm_wan_wlan_gate_setup", "TSA_WAN_WLAN_GATE_SETUP", StepKind::Action,
       NextRule::None},  // 127
      {"algoritm_wan_wlan_ip_check", "TSA_WAN_WLAN_IP_CHECK", StepKind::Action,
       NextRule::None},                                                                     // 128
      {"algoritm_wan_pppoe_pptp", "TSA_WAN_PPPOE_PPTP", StepKind::Action, NextRule::None},  // 129
      {"algoritm_check_idented_device", "TSA_CheckIdentedDevice", StepKind::Action,
       NextRule::None},  // 130
      {"algoritm_check_idented_device_2", "TSA_CheckIdentedDevice2", StepKind::Action,
       NextRule::None},                                                                   // 131
      {"algoritm_is_need_fu", "TSA_IS_NEED_FU", StepKind::Action, NextRule::None},        // 132
      {"algoritm_get_check_mac", "TSA_GET_CHECK_MAC", StepKind::Action, NextRule::None},  // 133
      {"step_mac", "TSA_MAC_000000000000", StepKind::Action, NextRule::None},             // 134
      {"algoritm_rollback_adapters", "TSA_RollbackAdapters", StepKind::Action,
       NextRule::None},  // 135
      {"algoritm_before_internet_setup_720", "TSA_BEFORE_INTERNET_SETUP_720", StepKind::Action,
       NextRule::None},  // 136
      {"algoritm_wan_wlan_key_check", "TSA_WAN_WLAN_KEY_CHECK", StepKind::Action,
       NextRule::None},                                                                       // 137
      {"algoritm_check_wifi_ssid", "TSA_CHECK_WIFI_SSID", StepKind::Action, NextRule::None},  // 138
      {"select_ssid", "TStepSelectSSID", StepKind::Page, NextRule::None},                     // 139
      {"algoritm_pppoe_pass_through", "TSA_PPPoE_pass_through", StepKind::Action,
       NextRule::None},                                                                       // 140
      {"step_annnex", "TStepAnnex", StepKind::Page, NextRule::None},                          // 141
      {"algoritm_is_need_annnex", "TSA_IsNeedAnnex", StepKind::Action, NextRule::None},       // 142
      {"algoritm_adsl_wlan_scan", "TSA_ADSL_WLAN_SCAN", StepKind::Action, NextRule::None},    // 143
      {"algoritm_set_annex", "TSA_SET_ANNEX", StepKind::Action, NextRule::None},              // 144
      {"new_a_adscom", "TNEW_A_ADS_COM", StepKind::Action, NextRule::None},                   // 145
      {"new_list_devices", "TNEW_ListDevices", StepKind::Page, NextRule::None},               // 146
      {"new_ident_device", "TNEW_IdentDevice", StepKind::Action, NextRule::None},             // 147
      {"pw_a_check", "TPW_A_Check", StepKind::Action, NextRule::None},                        // 148
      {"pw_listdak", "TPW_ListDAK", StepKind::Page, NextRule::None},                          // 149
      {"pw_a_setup", "TPW_A_Setup", StepKind::Action, NextRule::None},                        // 150
      {"wan_wlan_8021x", "TS_WAN_WLAN_8021X", StepKind::Page, NextRule::UpdateNextButton},    // 151
      {"wan_wlan_l2tp", "TS_WAN_WLAN_L2TP", StepKind::Page, NextRule::UpdateNextButton},      // 152
      {"new_list_ip", "TNEW_ListIP", StepKind::Page, NextRule::None},                         // 153
      {"new_a_check_dev_count", "TNEW_A_CheckDevCount", StepKind::Action, NextRule::None},    // 154
      {"pw_a_check_dak", "TPW_A_CheckDAK", StepKind::Action, NextRule::None},                 // 155
      {"sa_mac_curr", "TSA_MAC_CURR", StepKind::Action, NextRule::None},                      // 156
      {"s_wan_mac", "TS_WAN_MAC", StepKind::Page, NextRule::UpdateNextButton},                // 157
      {"sa_mac_pc", "TSA_MAC_PC", StepKind::Action, NextRule::None},                          // 158
      {"sa_check_sip_provider", "TSA_CHECK_SIP_PROVIDER", StepKind::Action, NextRule::None},  // 159
      {"step_sip_user_login_2", "TS_SIP_USER_LOGIN_2", StepKind::Page,
       NextRule::UpdateNextButton},                                                         // 160
      {"step_web2radio", "TStepWeb2Radio", StepKind::Page, NextRule::None},                 // 161
      {"new_a_check_fw", "TNEW_A_CHECK_FW", StepKind::Action, NextRule::None},              // 162
      {"pfa_check_device", "TPFA_CHECK_DEVICE", StepKind::Action, NextRule::None},          // 163
      {"pfa_set_upnp_on_off", "TPFA_SET_UPNP_ON_OFF", StepKind::Action, NextRule::None},    // 164
      {"pfa_setup", "TPFA_SETUP", StepKind::Action, NextRule::None},                        // 165
      {"pfs_rules_list", "TPFS_RULES_LIST", StepKind::Page, NextRule::None},                // 166
      {"pfa_prepare", "TPFA_PREPARE", StepKind::Action, NextRule::None},                    // 167
      {"sa_sip_check_ppp", "TSA_SIP_CHECK_PPP", StepKind::Action, NextRule::None},          // 168
      {"sa_sip_run_web", "TSA_SIP_RUN_WEB", StepKind::Action, NextRule::None},              // 169
      {"vog_sa_internet_init", "TVOG_SA_Internet_Init", StepKind::Action, NextRule::None},  // 170
      {"vog_sa_internet_checkwanlinkstatus", "TVOG_SA_Internet_CheckWANLinkStatus",
       StepKind::Action, NextRule::None},                                                     // 171
      {"vog_sa_wan_clone", "TVOG_SA_WAN_CLONE", StepKind::Action, NextRule::None},            // 172
      {"vog_sa_internet_setup", "TVOG_SA_INTERNET_SETUP", StepKind::Action, NextRule::None},  // 173
      {"vog_sa_check_internet_connection", "TVOG_SA_CheckInternetConnection", StepKind::Action,
       NextRule::None},                                                               // 174
      {"vog_sa_set_bridge", "TVOG_SA_SetBridge", StepKind::Action, NextRule::None},   // 175
      {"vog_sip_dial_mode", "TVOG_SIP_DIAL_MODE", StepKind::Page, NextRule::None},    // 176
      {"vog_sip_dial_codes", "TVOG_SIP_DIAL_CODES", StepKind::Page, NextRule::None},  // 177
      {"vog_sip_sa_ch1_dial_codes_manual", "TVOG_SIP_SA_CH1_DIAL_CODES_MANUAL", StepKind::Action,
       NextRule::None},  // 178
      {"vog_sip_dial_codes_manual", "TVOG_SIP_DIAL_CODES_MANUAL", StepKind::Page,
       NextRule::None},  // 179
      {"vog_sip_sa_ch2_dial_codes_manual", "TVOG_SIP_SA_CH2_DIAL_CODES_MANUAL", StepKind::Action,
       NextRule::None},                                                                     // 180
      {"vog_sip_dial_redirect", "TVOG_SIP_DIAL_REDIRECT", StepKind::Page, NextRule::None},  // 181
      {"vog_sip_is_need_dial_ldi", "TVOG_SIP_IsNeedDialLDI", StepKind::Action,
       NextRule::None},                                                           // 182
      {"vog_sip_dial_ldi", "TVOG_SIP_DIAL_LDI", StepKind::Page, NextRule::None},  // 183
      {"vog_sip_sa_ch1_dial_ldi_manual", "TVOG_SIP_SA_CH1_DIAL_LDI_MANUAL", StepKind::Action,
       NextRule::None},  // 184
      {"vog_sip_dial_ldi_manual", "TVOG_SIP_DIAL_LDI_MANUAL", StepKind::Page,
       NextRule::None},  // 185
      {"vog_sip_sa_ch2_dial_ldi_manual", "TVOG_SIP_SA_CH2_DIAL_LDI_MANUAL", StepKind::Action,
       NextRule::None},                                                             // 186
      {"vog_sip_sa_setup", "TVOG_SIP_SA_SETUP", StepKind::Action, NextRule::None},  // 187
      {"vog_sip_sa_diag", "TVOG_SIP_SA_DIAG", StepKind::Action, NextRule::None},    // 188
      {"algoritm_manual_edit_channel_2", "TAlgoritmManualEditChannel2", StepKind::Action,
       NextRule::None},                                                              // 189
      {"vog_sa_set_router", "TVOG_SA_SetRouter", StepKind::Action, NextRule::None},  // 190
      {"vog_sip_dial_redirect_ic", "TVOG_SIP_DIAL_REDIRECT_IC", StepKind::Page,
       NextRule::None},  // 191
      {"vog_sip_sa_is_need_dial_rules", "TVOG_SIP_SA_IsNeedDialRules", StepKind::Action,
       NextRule::None},  // 192
      {"vog_sip_sa_setup_dial_rules", "TVOG_SIP_SA_SETUP_DIAL_RULES", StepKind::Action,
       NextRule::None},                                                                       // 193
      {"hql_sa_internet_init", "THQL_SA_InternetInit", StepKind::Action, NextRule::None},     // 194
      {"hql_sa_wan_clone", "THQL_SA_WAN_CLONE", StepKind::Action, NextRule::None},            // 195
      {"hql_sa_internet_setup", "THQL_SA_INTERNET_SETUP", StepKind::Action, NextRule::None},  // 196
      {"hql_sa_check_internet_connection", "THQL_SA_CheckInternetConnection", StepKind::Action,
       NextRule::None},                                                 // 197
      {"hql_s_8021x", "THQL_S_8021X", StepKind::Page, NextRule::None},  // 198
      {"hql_sa_port_mapping_prepare", "THQL_SA_PortMapping_PREPARE", StepKind::Action,
       NextRule::None},                                                              // 199
      {"hql_s_port_mapping", "THQL_S_PortMapping", StepKind::Page, NextRule::None},  // 200
      {"hql_sa_port_mapping_setup", "THQL_SA_PortMapping_SETUP", StepKind::Action,
       NextRule::None},                                                                     // 201
      {"hql_s_wan_pptp", "THQL_S_WAN_PPTP", StepKind::Page, NextRule::None},                // 202
      {"hql_s_wan_pppoe", "THQL_S_WAN_PPPoE", StepKind::Page, NextRule::None},              // 203
      {"vog_sip_sa_get_codec", "TVOG_SIP_SA_GET_CODEC", StepKind::Action, NextRule::None},  // 204
      {"vog_sip_codec", "TVOG_SIP_CODEC", StepKind::Page, NextRule::None},                  // 205
      {"vog_sip_sa_set_codec", "TVOG_SIP_SA_SET_CODEC", StepKind::Action, NextRule::None},  // 206
      {"vog_sa_check_mode_router_bridge", "TVOG_SA_CHECK_MODE_ROUTER_BRIDGE", StepKind::Action,
       NextRule::None},  // 207
      {"vog_sa_check_pstn_call", "TVOG_SA_CHECK_PSTN_CALL", StepKind::Action,
       NextRule::None},                                                                       // 208
      {"vog_sa_check_hostname", "TVOG_SA_CHECK_HOSTNAME", StepKind::Action, NextRule::None},  // 209
      {"vog_sa_set_hostname", "TVOG_SA_SET_HOSTNAME", StepKind::Action, NextRule::None},      // 210
      {"vog_radio_menu_router_bridge", "TVOG_RADIO_MENU_ROUTER_BRIDGE", StepKind::Page,
       NextRule::None},  // 211
      {"vog_sa_check_radio_menu", "TVOG_SA_CHECK_RADIO_MENU", StepKind::Action,
       NextRule::None},                                                                       // 212
      {"vog_sa_check_ethernet", "TVOG_SA_CHECK_ETHERNET", StepKind::Action, NextRule::None},  // 213
      {"vog_sa_check_wan_status", "TVOG_SA_CHECK_WAN_STATUS", StepKind::Action,
       NextRule::None},  // 214
      {"vog_sa_check_type_master", "TVOG_SA_CHECK_TYPE_MASTER", StepKind::Action,
       NextRule::None},                                                                       // 215
      {"vog_sip_play_dial rules", "TVOG_SIP_PlayDialRules", StepKind::Page, NextRule::None},  // 216
      {"hql_pw_a_check", "THQL_PW_A_Check", StepKind::Action, NextRule::None},                // 217
      {"hql_pw_a_setup", "THQL_PW_A_Setup", StepKind::Action, NextRule::None},                // 218
      {"hql_pw_s_mac_list", "THQL_PW_S_MAC_LIST", StepKind::Page, NextRule::None},            // 219
      {"hql_pw_a_mac_list_check", "THQL_PW_A_MAC_LIST_CHECK", StepKind::Action,
       NextRule::None},                                                                 // 220
      {"hql_pw_a_check_new", "THQL_PW_A_CHECK_NEW", StepKind::Action, NextRule::None},  // 221
      {"hql_pw_a_check_reg_encrypt", "THQL_PW_A_CHECK_REG_ENCRYPT", StepKind::Action,
       NextRule::None},                                                             // 222
      {"hql_pw_a_set_off", "THQL_PW_A_SET_OFF", StepKind::Action, NextRule::None},  // 223
      {"hql_pw_a_check_encryp_manual", "THQL_PW_A_CHECK_ENCRYPT_MANUAL", StepKind::Action,
       NextRule::None},                                                                       // 224
      {"sa_is_need_clone_mac", "TSA_IS_NEED_CLONE_MAC", StepKind::Action, NextRule::None},    // 225
      {"hql_sa_check_mac", "THQL_SA_CHECK_MAC", StepKind::Action, NextRule::None},            // 226
      {"hql_pw2_a_init", "THQL_PW2_A_INIT", StepKind::Action, NextRule::None},                // 227
      {"hql_pw2_main_form", "THQL_PW2_MAIN_FORM", StepKind::Page, NextRule::None},            // 228
      {"hql_pw2_a_set_nmk", "THQL_PW2_A_SET_NMK", StepKind::Action, NextRule::None},          // 229
      {"hql_pw2_dak_add", "THQL_PW2_DAK_ADD", StepKind::Page, NextRule::None},                // 230
      {"hql_pw2_a_dak_setup", "THQL_PW2_A_DAK_SETUP", StepKind::Action, NextRule::None},      // 231
      {"hql_pw2_a_check_onoff", "THQL_PW2_A_CHECK_ONOFF", StepKind::Action, NextRule::None},  // 232
      {"hql_sa_get_status", "THQL_SA_GET_STATUS", StepKind::Action, NextRule::None},          // 233
      {"s_port_mapping_720", "TS_PORT_MAPPING", StepKind::Page, NextRule::None},              // 234
      {"sa_port_mapping_setup_720", "TSA_PORT_MAPPING_SETUP", StepKind::Action,
       NextRule::None},                                                       // 235
      {"hql_s_wan_l2tp", "THQL_S_WAN_L2TP", StepKind::Page, NextRule::None},  // 236
      {"hql_sa_check_no_filter_mac", "THQL_SA_CHECK_NO_FILTER_MAC", StepKind::Action,
       NextRule::None},                                                                       // 237
      {"hql_sa_check_internet", "THQL_SA_CHECK_INTERNET", StepKind::Action, NextRule::None},  // 238
      {"hql_sa_check_status_wlan", "THQL_SA_CHECK_STATUS_WLAN", StepKind::Action,
       NextRule::None},  // 239
      {"global_sa_check_device_model", "TGLOBAL_SA_CHECK_DEVICE_MODEL", StepKind::Action,
       NextRule::None},  // 240
      {"hql_sa_check_status_hpav", "THQL_SA_CHECK_STATUS_HPAV", StepKind::Action,
       NextRule::None},  // 241
      {"hql_sa_check_wlan_secured", "THQL_SA_CHECK_WLAN_SECURED", StepKind::Action,
       NextRule::None},                                                                 // 242
      {"hql_pw3_a_read_nmk", "THQL_PW3_A_READ_NMK", StepKind::Action, NextRule::None},  // 243
      {"hql_pw3_select_mode", "THQL_PW3_SELECT_MODE", StepKind::Page, NextRule::None},  // 244
      {"hql_pw3_a_set_mode", "THQL_PW3_A_SET_MODE", StepKind::Action, NextRule::None},  // 245
      {"hql_pw3_a_save_dak_list", "THQL_PW3_A_SAVE_DAK_LIST", StepKind::Action,
       NextRule::None},                                                           // 246
      {"hql_pw3_dak_list", "THQL_PW3_DAK_LIST", StepKind::Page, NextRule::None},  // 247
      {"hql_pw3_a_save_dak_list2", "THQL_PW3_A_SAVE_DAK_LIST2", StepKind::Action,
       NextRule::None},                                                                     // 248
      {"new_a_check_adapters", "TNEW_A_CHECK_ADAPTERS", StepKind::Action, NextRule::None},  // 249
      {"new_a_check_wifi_adapter", "TNEW_A_CHECK_WIFI_ADAPTERS", StepKind::Action,
       NextRule::None},  // 250
      {"hql_sa_check_iptv_hpav", "THQL_SA_CHECK_IPTV_HPAV", StepKind::Action,
       NextRule::None},  // 251
      {"vog_sa_check_status_sip", "TVOG_SA_CHECK_STATUS_SIP", StepKind::Action,
       NextRule::None},  // 252
      {"720_sa_check_wan_link_status", "T720_SA_CHECK_WAN_LINK_STATUS", StepKind::Action,
       NextRule::None},                                                                       // 253
      {"720_sa_wan_clone", "T720_SA_WAN_CLONE", StepKind::Action, NextRule::None},            // 254
      {"720_sa_internet_setup", "T720_SA_INTERNET_SETUP", StepKind::Action, NextRule::None},  // 255
      {"720_sa_check_internet_connection", "T720_SA_CHECK_INTERNET_CONNECTION", StepKind::Action,
       NextRule::None},                                                               // 256
      {"720_sa_wlan_init", "T720_SA_WLAN_INIT", StepKind::Action, NextRule::None},    // 257
      {"720_sa_wlan_setup", "T720_SA_WLAN_SETUP", StepKind::Action, NextRule::None},  // 258
      {"s_pvc_voip", "TSPVC_VOIP", StepKind::Page, NextRule::None},                   // 259
      {"sa_is_need_vpn", "TSA_IsNeedVPN", StepKind::Action, NextRule::None},          // 260
      {"s_vpn", "TS_VPN", StepKind::Page, NextRule::None},                            // 261
      {"sa_util", "TSA_UTIL", StepKind::Action, NextRule::None},                      // 262
      {"sa_is_need_vpn_ethernet", "TSA_IsNeedVPN_Ethernet", StepKind::Action,
       NextRule::None},                                                              // 263
      {"sa_vpn_ethernet", "TSA_VPN_ETHERNET", StepKind::Page, NextRule::None},       // 264
      {"9108_sa_update_mp", "T9108_SA_UpdateMP", StepKind::Action, NextRule::None},  // 265
      {"9108_sa_internet_setup", "T9108_SA_INTERNET_SETUP", StepKind::Action,
       NextRule::None},  // 266
      {"9108_sa_check_internet_connection", "T9108_SA_CheckInternetConnection", StepKind::Action,
       NextRule::None},                                                                  // 267
      {"vog_sip_fax", "TVOG_SIP_FAX", StepKind::Page, NextRule::None},                   // 268
      {"vog_sip_sa_is_fax", "TVOG_SIP_SA_IS_FAX", StepKind::Action, NextRule::None},     // 269
      {"adsl_check_status", "TSA_ADSL_CHECK_STATUS", StepKind::Action, NextRule::None},  // 270
      {"adsl_check_adsl", "TADSL_CHECK_ADSL", StepKind::Action, NextRule::None},         // 271
      {"slv_sa_get_mode", "TSLV_SA_GET_MODE", StepKind::Action, NextRule::None},         // 272
      {"slv_sa_set_mode", "TSLV_SA_SET_MODE", StepKind::Action, NextRule::None},         // 273
      {"eth_sa_set_lan_ip", "TETH_SA_SET_LAN_IP", StepKind::Action, NextRule::None},     // 274
  }};
  return table;
}
