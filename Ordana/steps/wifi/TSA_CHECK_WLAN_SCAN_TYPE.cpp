/*
 * Sets both survey flags and loads the kept Wi-Fi settings before deciding, so these happen on
 * either outcome.
 */
#include "Ordana/steps/wifi/TSA_CHECK_WLAN_SCAN_TYPE.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/TSetup.h"

std::string TSA_CHECK_WLAN_SCAN_TYPE::Decide(TSetup& state, const DecisionStores& stores) const {
  state.WlanScanAgain = true;
  state.WlanScanKind = true;
  stores.Wlan().Load();
  const TDev* device = state.CurrentDevice;
  // A missing current device counts as NONE.
  return device && device->Device.WLAN_SCAN && ModelGroupOf(device->Model) == ModelGroup::R720W
             ? "R720W"
             : "NONE";
}
