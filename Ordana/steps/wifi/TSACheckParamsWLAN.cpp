#include "Ordana/steps/wifi/TSACheckParamsWLAN.h"

#include "Ordana/engine/TSetup.h"

namespace {

// Printable ASCII without the blank. The page's key filter also lets editing keys through
// (Ctrl+C, Ctrl+V and the like); as content they would reach the device's console, so they fail.
bool Allowed(const std::string& text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return false;
  for (unsigned char c : text)
    if (c < 33 || c > 126) return false;
  return true;
}

}  // namespace

std::string TSACheckParamsWLAN::Check(int mode, const std::string& name, const std::string& key) {
  if (mode != 4 && !Allowed(name, 1, 32)) return "ErrorWLAN_NAME";
  if ((mode == 0 || mode == 1) && !Allowed(key, 8, 63)) return "ErrorWLAN_KEY_WPA";
  if (mode == 2 && !Allowed(key, 13, 13)) return "ErrorWLAN_KEY_WEP";
  return "Next";
}

std::string TSACheckParamsWLAN::Decide(TSetup& state, const DecisionStores&) const {
  return Check(state.WlanSecurity, state.WlanSsid, state.WlanKey);
}
