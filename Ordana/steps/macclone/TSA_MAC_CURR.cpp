/*
 * Copies CheckMac into CloneMac, marks source 1 and answers Next.
 */
#include "Ordana/steps/macclone/TSA_MAC_CURR.h"

#include "Ordana/engine/TSetup.h"

std::string TSA_MAC_CURR::Decide(TSetup& state, const DecisionStores&) const {
  state.CloneMac = state.CheckMac;
  state.MacSource = 1;
  return "Next";
}
