/*
 * Picks the next branch from the stored password, the part's password and the registered adapters,
 * and otherwise falls back on the ENCRYPT-button choice.
 */
#include "Ordana/steps/powerline/THQL_PW_A_MAC_LIST_CHECK.h"

#include <optional>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"

std::string THQL_PW_A_MAC_LIST_CHECK::Decide(TSetup& state, const DecisionStores&) const {
  const std::optional<std::string> stored = powerline::StoredNmk(Services());
  // When no password is stored, the result is never SEC_REG_YES.
  if (stored && *stored != state.DefaultNmk && state.Nmk == state.DefaultNmk &&
      !state.PowerlineRegistered.empty())
    return "SEC_REG_YES";
  return state.HpavSecureChoice ? "ADD_ENCR_YES" : "SEC_REG_NO";
}
