/*
 * Answers "No" only for the Ufanet provider in Уфа outside manual mode, otherwise "Yes".
 */
#include "Ordana/steps/macclone/TSA_IS_NEED_CLONE_MAC.h"

#include "Ordana/engine/TSetup.h"

std::string TSA_IS_NEED_CLONE_MAC::Decide(TSetup& state, const DecisionStores&) const {
  const bool noClone = !state.ManualMode && state.Town == QStringLiteral("Уфа") &&
                       state.Provider == QStringLiteral("Ufanet");
  return noClone ? "No" : "Yes";
}
