/*
 * Asks for the annex only when the current device record sets both ANNEX_A and ANNEX_B; with no
 * current device the answer is "Next".
 */
#include "Ordana/steps/adsl/TSA_IsNeedAnnex.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TSA_IsNeedAnnex::Decide(TSetup& state, const DecisionStores&) const {
  const TDev* device = state.CurrentDevice;
  return device && device->Device.ANNEX_A && device->Device.ANNEX_B ? "Annex" : "Next";
}
