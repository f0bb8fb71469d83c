#include "Ordana/steps/powerline/TPW_A_CheckDAK.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

std::string TPW_A_CheckDAK::Decide(TSetup& state, const DecisionStores&) const {
  // The keys are written for a protected network: the default password, which protects none, is
  // refused with the rest.
  state.PowerlineCheck =
      powerlinekeys::CheckBridgeKeys(state.Nmk, state.PowerlineDaks, state.DefaultNmk);
  return state.PowerlineCheck == powerlinekeys::kKeysValid ? "Next" : "Error";
}
