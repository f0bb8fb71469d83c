/*
 * Passes 3 and no note key to UplinkVpnPage, adding nothing else.
 */
#pragma once

#include "Ordana/steps/wifi/UplinkVpnPage.h"

class TS_WAN_WLAN_L2TP : public UplinkVpnPage {
 public:
  TS_WAN_WLAN_L2TP(StepServices& services, int32_t stepId)
      : UplinkVpnPage(services, stepId, 3, nullptr) {}
};
