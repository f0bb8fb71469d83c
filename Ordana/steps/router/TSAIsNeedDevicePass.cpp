/*
 * Sends the scenario on to the password page only while the current device still carries the
 * factory password.
 */
#include "Ordana/steps/router/TSAIsNeedDevicePass.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TSAIsNeedDevicePass::Decide(TSetup& state, const DecisionStores&) const {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return state.CurrentDevice->Password == state.FactoryPassword ? "Next" : "Skip";
}
