/*
 * Decide filters the surveyed networks by the tariff's names through wifi::ExpectedNetworks; with
 * no survey list at all it answers False.
 */
#include "Ordana/steps/wifi/TSA_CHECK_WIFI_SSID.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSurvey.h"

std::string TSA_CHECK_WIFI_SSID::Decide(TSetup& state, const DecisionStores&) const {
  if (!state.WlanNetworks) return "False";
  const std::vector<const TWLAN*> found =
      wifi::ExpectedNetworks(*state.WlanNetworks, state.WifiSsidFilter);
  if (found.size() >= 2) {
    state.WifiSsidChoice = wifi::ChoiceText(found);
    return "Select";
  }
  if (found.size() == 1) {
    // The single match is copied into CurrentWlan at list index 0 and gets a dynamic WAN address.
    state.WlanListChoice = 0;
    state.CurrentWlan = *found.front();
    state.WanIpSettings.Static = false;
    return "True";
  }
  return "False";
}
