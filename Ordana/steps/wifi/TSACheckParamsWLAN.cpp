#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/WifiRules.h"

std::string TSACheckParamsWLAN::Check(int mode, const std::string& name, const std::string& key) {
  if (mode != 4 && !wifirules::IsPrintableText(name, 1, 32)) return "ErrorWLAN_NAME";
  if ((mode == 0 || mode == 1) && !wifirules::IsWpaKey(key)) return "ErrorWLAN_KEY_WPA";
  if (mode == 2 && !wifirules::IsWepKey(key)) return "ErrorWLAN_KEY_WEP";
  return "Next";
}

std::string TSACheckParamsWLAN::Decide(TSetup& state, const DecisionStores&) const {
  return Check(state.WlanSecurity, state.WlanSsid, state.WlanKey);
}
