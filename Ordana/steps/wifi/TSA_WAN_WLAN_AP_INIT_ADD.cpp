/*
 * Sets the mode flags, loads the saved settings and overwrites the current network with the
 * access-point defaults.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_INIT_ADD.h"

#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"

std::string TSA_WAN_WLAN_AP_INIT_ADD::Decide(TSetup& state, const DecisionStores& stores) const {
  state.WlanScanKind = false;
  state.WlanMode = 4;
  state.WlanScanOn = false;
  // Without a settings file the store fills in the defaults of the model.
  stores.Wlan().Load();
  // A missing network is created first, so the fields below always have a target. The key is the
  // state's, not a new one.
  if (!state.CurrentWlan) state.CurrentWlan.emplace();
  TWLAN& network = *state.CurrentWlan;
  network.Number = 0;
  network.Ssid = MakeDefaultSsid().toStdString();
  network.Channel = 6;
  network.Mode = 0;
  network.Security = 2;
  network.Key = state.WlanKey;
  state.WlanChannelNo = 6;
  state.SaveWlanFile = true;
  return "Next";
}
