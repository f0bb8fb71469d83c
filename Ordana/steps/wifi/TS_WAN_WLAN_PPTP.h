/*
 * Passes 2 and the PPTP user-and-password note key to UplinkVpnPage.
 */
#pragma once

#include "Ordana/steps/wifi/UplinkVpnPage.h"

class TS_WAN_WLAN_PPTP : public UplinkVpnPage {
 public:
  TS_WAN_WLAN_PPTP(StepServices& services, int32_t stepId)
      : UplinkVpnPage(services, stepId, 2, "WAN_WLAN_PPTP_USER_PASS_NOTE") {}
};
