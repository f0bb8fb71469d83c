#include "Ordana/steps/powerline/TPW_A_CheckDAK.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

std::string TPW_A_CheckDAK::Decide(TSetup& state, const DecisionStores&) const {
  state.PowerlineCheck = powerlinekeys::CheckBridgeKeys(state.Nmk, state.PowerlineDaks);
  return state.PowerlineCheck == powerlinekeys::kKeysValid ? "Next" : "Error";
}
