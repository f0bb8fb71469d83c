/*
 * Advances the channel index and returns to the head of the address loop.
 */
#include "Ordana/steps/router/TSASaveIP.h"

#include "Ordana/engine/TSetup.h"

std::string TSASaveIP::Decide(TSetup& state, const DecisionStores&) const {
  ++state.CurrentChannelIndex;
  return "AlgirithmIsNeedIP";
}
