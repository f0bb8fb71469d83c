#include "Ordana/steps/macclone/THQL_SA_CHECK_MAC.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/CloneMacReader.h"

std::string THQL_SA_CHECK_MAC::Decide(TSetup& state, const DecisionStores&) const {
  state.PowerlineCheck = 0;
  state.WanIpValid = false;
  // Zeros in any notation are the factory MAC.
  const bool ownMac = !state.CheckMac.empty() && !clonemac::IsZeroMac(state.CheckMac);
  return ownMac ? "Manual" : "Device0";
}
