/*
 * Decides from the registry's encryption flag and, on No, moves the stored network password into
 * Nmk.
 */
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_REG_ENCRYPT.h"

#include <optional>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"

std::string THQL_PW_A_CHECK_REG_ENCRYPT::Decide(TSetup& state, const DecisionStores&) const {
  if (RegReadPowerlineEncrypt(powerline::RegistryOf(Services()))) return "Yes";
  // With nothing stored, Nmk keeps its current value.
  if (const std::optional<std::string> stored = powerline::StoredNmk(Services()))
    state.Nmk = *stored;
  return "No";
}
