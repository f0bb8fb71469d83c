/*
 * Decides whether the Wi-Fi page's name and key may go to the device, answering "Next" or the
 * outcome named for the first fault.
 */
#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/WifiRules.h"

std::string TSACheckParamsWLAN::Check(int mode, const std::string& name, const std::string& key,
                                      const wifikeys::KeyLines& lines) {
  // Mode 4 (off) skips the name check; any other mode needs 1 to 32 printable characters.
  if (mode != 4 && !wifirules::IsPrintableText(name, 1, 32)) return "ErrorWLAN_NAME";
  const wifikeys::KeyKind kind = wifikeys::KindOfOwnMode(mode);
  // A misfitting key is reported by its kind: the WEP kind gets the WEP error, every other kind
  // the WPA one.
  if (!wifikeys::KeyFits(kind, key, lines))
    return kind == wifikeys::KeyKind::Wep ? "ErrorWLAN_KEY_WEP" : "ErrorWLAN_KEY_WPA";
  return "Next";
}

std::string TSACheckParamsWLAN::Decide(TSetup& state, const DecisionStores& stores) const {
  return Check(state.WlanSecurity, state.WlanSsid, state.WlanKey,
               wifikeys::OwnKeyLines([&stores](const std::string& section, const std::string& key) {
                 return stores.ModelCommand(section, key);
               }));
}
