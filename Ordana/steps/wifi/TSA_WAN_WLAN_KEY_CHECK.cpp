/*
 * Judges the chosen Wi-Fi network's name and key against the model's key lines, and returns the
 * rule's verdict string as the step's outcome.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_KEY_CHECK.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/WifiRules.h"

std::string TSA_WAN_WLAN_KEY_CHECK::Decide(TSetup& state, const DecisionStores& stores) const {
  // No record yet is an empty, open network: its empty name fails.
  const TWLAN network = state.CurrentWlan.value_or(TWLAN{});
  const wifikeys::KeyLines lines =
      wifikeys::JoinKeyLines([&stores](const std::string& section, const std::string& key) {
        return stores.ModelCommand(section, key);
      });
  // SsidKept tells the rule whether the name was kept from the survey rather than typed.
  return wifirules::CheckUplinkNameAndKey(network.Security, network.Ssid, network.Key, lines,
                                          network.SsidKept);
}
