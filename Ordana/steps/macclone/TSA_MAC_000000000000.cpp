/*
 * Sets the MAC to clone to the shared factory value, marks source 2, and answers Next.
 */
#include "Ordana/steps/macclone/TSA_MAC_000000000000.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/MacClone.h"

std::string TSA_MAC_000000000000::Decide(TSetup& state, const DecisionStores&) const {
  state.CloneMac = macclone::kFactoryCloneMac;
  state.MacSource = 2;
  return "Next";
}
